#pragma once

#include <cstdint>

// Monotonic time in whole seconds, as the job queue counts stalls and error
// displays. Never 0: a job's start time of 0 means "not started".
class JobClock {
public:
    virtual ~JobClock() = default;
    // Safe to call from any thread.
    virtual int64_t Now() const = 0;
};
