#pragma once

#include "PercentResponder.h"

// The unit's percent while erasing every program.
class EraseAllProgramsResponder : public PercentResponder {
public:
    EraseAllProgramsResponder();
};
