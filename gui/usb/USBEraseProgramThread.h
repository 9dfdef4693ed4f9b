#pragma once

#include "USBThread.h"

// Erases one program of the unit.
class USBEraseProgramThread : public USBThread {
public:
    USBEraseProgramThread(int program);

    int m_programNumber;

protected:
    bool RunUSB(USBDevice& device) override;
};
