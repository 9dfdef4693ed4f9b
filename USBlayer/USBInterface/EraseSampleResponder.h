#pragma once

#include "PercentResponder.h"

// The unit's percent while erasing one loop.
class EraseSampleResponder : public PercentResponder {
public:
    EraseSampleResponder();
};
