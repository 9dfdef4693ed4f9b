#pragma once

#include "JobClock.h"

// The system's monotonic clock, so a change of the wall clock neither gives
// up a running job nor keeps a failure text up for hours.
class SteadyJobClock : public JobClock {
public:
    int64_t Now() const override;
};
