#pragma once

#include "USBThread.h"

// Erases every program of the unit.
class USBEraseAllProgramsThread : public USBThread {
public:
    USBEraseAllProgramsThread();

protected:
    bool RunUSB(USBDevice& device) override;
};
