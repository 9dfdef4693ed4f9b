#pragma once

#include <functional>

// Runs the application's events the way its main loop would, for tests that
// have no main loop: pending (queued and posted) events, the display's
// events and timers, and idle events.
class EventPump {
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 10000;

    // One round: everything that is waiting now, then idle events until no
    // handler asks for more.
    static void RunPending();
    // Rounds until done() answers true (checked before the first round and
    // after each); true then. When timeout_ms pass first the running test
    // fails, naming what, and the result is false.
    static bool RunUntil(const std::function<bool()>& done, const char* what,
                         int timeout_ms = DEFAULT_TIMEOUT_MS);
};
