#include "EventPump.h"

#include <chrono>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>

namespace {

// Idle handlers may keep asking for more; a bound keeps one round finite.
constexpr int MAX_IDLE_ROUNDS = 100;
// How long one round waits for the display when nothing is pending.
constexpr int WAIT_MS = 5;

void RunOneRound(wxEventLoopBase& loop)
{
    while (loop.Pending())
        loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
    for (int i = 0; i < MAX_IDLE_ROUNDS && wxTheApp->ProcessIdle(); ++i)
        wxTheApp->ProcessPendingEvents();
}

}  // namespace

void EventPump::RunPending()
{
    wxEventLoopGuarantor guarantee;
    RunOneRound(*wxEventLoopBase::GetActive());
}

bool EventPump::RunUntil(const std::function<bool()>& done, const char* what, int timeout_ms)
{
    wxEventLoopGuarantor guarantee;
    wxEventLoopBase& loop = *wxEventLoopBase::GetActive();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "gave up after " << timeout_ms << " ms waiting for " << what;
            return false;
        }
        RunOneRound(loop);
        // Sleeps in the display's poll, so a timer or a thread's event ends
        // the wait at once.
        if (!done())
            loop.DispatchTimeout(WAIT_MS);
    }
    return true;
}
