#pragma once

#include "USBThread.h"

// Erases one loop of a program of the unit.
class USBEraseSampleThread : public USBThread {
public:
    USBEraseSampleThread(int program, int loop);

    int m_programNumber;
    int m_loopIndex;

protected:
    bool RunUSB(USBDevice& device) override;
};
