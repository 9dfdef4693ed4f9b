/*
 * Returns whole steady-clock seconds plus one, so a clock reading 0 still yields a nonzero time.
 */
#include "SteadyJobClock.h"

#include <chrono>

int64_t SteadyJobClock::Now() const
{
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count() + 1;
}
