#pragma once

#include <memory>

// Every wait and every silence test of the link goes through a clock, so tests
// can run a whole exchange on virtual time.
class USBClock {
public:
    virtual ~USBClock();

    // Milliseconds since an arbitrary start; never goes back.
    virtual long long now_ms() = 0;
    virtual void sleep_ms(int ms) = 0;
    // Called after a read that brought nothing, before reading again.
    virtual void idle() = 0;

    // Whole seconds of now_ms(): the link's silence and handshake windows are
    // counted on this coarse clock.
    long long now_seconds() { return now_ms() / 1000; }

    // The production clock, scaled by VTPRO_LINK_TIME_SCALE when it is set.
    static std::shared_ptr<USBClock> from_environment();
};
