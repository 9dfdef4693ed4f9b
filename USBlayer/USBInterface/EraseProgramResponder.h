#pragma once

#include "PercentResponder.h"

// The unit's percent while erasing one program.
class EraseProgramResponder : public PercentResponder {
public:
    EraseProgramResponder();
};
