#pragma once

#include "USBThread.h"

// Reads how full the unit's flash is; m_percent stays 0 when the read fails.
class USBGetFlashUsageThread : public USBThread {
public:
    USBGetFlashUsageThread();

    int m_percent = 0;

protected:
    bool RunUSB(USBDevice& device) override;
};
