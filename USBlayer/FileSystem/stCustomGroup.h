#pragma once

#include <cstdint>

// The custom loop group: the length in beat quarters of loops A to F.
struct stCustomGroup {
    int32_t lengths[6];
};
