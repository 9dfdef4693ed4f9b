#pragma once

#include "stCustomGroup.h"
#include "USBThread.h"

// Writes the unit's custom loop group.
class USBSetCustomLoopGroupThread : public USBThread {
public:
    explicit USBSetCustomLoopGroupThread(const stCustomGroup& group);

    stCustomGroup m_group;

protected:
    bool RunUSB(USBDevice& device) override;
};
