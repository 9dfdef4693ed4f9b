#pragma once

#include "USBThread.h"

// Sets or clears the protection of one program of the unit.
class USBProtectProgramThread : public USBThread {
public:
    USBProtectProgramThread(int program, bool protect);

    int m_programNumber;
    bool m_protect;

protected:
    bool RunUSB(USBDevice& device) override;
};
