#pragma once

#include "CProgramFile.h"
#include "USBThread.h"

// Reads the records of the unit's 99 programs into m_programs (records
// only: no sample data).
class USBGetProgramListThread : public USBThread {
public:
    USBGetProgramListThread();

    CProgramFile m_programs[99];

protected:
    bool RunUSB(USBDevice& device) override;
};
