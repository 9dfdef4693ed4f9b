#pragma once

#include "USBThread.h"

// Reads the unit's firmware version.
class USBGetSoftwareVersionThread : public USBThread {
public:
    USBGetSoftwareVersionThread();

    // The firmware version times 100 and the beta number (0 for a release);
    // -1 until read.
    int m_version = -1;
    int m_beta = -1;

protected:
    bool RunUSB(USBDevice& device) override;
};
