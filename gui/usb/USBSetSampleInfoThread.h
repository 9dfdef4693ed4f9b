#pragma once

#include "CSampleInfo.h"
#include "USBThread.h"

// Writes one loop record of the unit.
class USBSetSampleInfoThread : public USBThread {
public:
    explicit USBSetSampleInfoThread(const CSampleInfo& info);

    // Its Program and ID fields name the loop written.
    CSampleInfo m_info;

protected:
    bool RunUSB(USBDevice& device) override;
};
