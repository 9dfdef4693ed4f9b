#pragma once

#include "stCustomGroup.h"
#include "USBThread.h"

// Reads the unit's custom loop group into m_group.
class USBGetCustomLoopGroupThread : public USBThread {
public:
    USBGetCustomLoopGroupThread();

    stCustomGroup m_group{};

protected:
    bool RunUSB(USBDevice& device) override;
};
