#pragma once

#include "USBThread.h"

// Reads the protection flags of the unit's 99 programs.
class USBGetProgramProtectThread : public USBThread {
public:
    USBGetProgramProtectThread();

    // Index: program number.
    bool m_protectFlags[99] = {};

protected:
    bool RunUSB(USBDevice& device) override;
};
