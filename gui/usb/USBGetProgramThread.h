#pragma once

#include "CProgramFile.h"
#include "USBThread.h"

// Reads a program's loops from the unit into a sample block of its own and
// turns each fetched loop to its sync point. The job owns that block: the
// result handler may free it earlier (CSampleMemoryAllocator::FreeSampleData
// on m_programCopy); otherwise the job frees it when it is deleted.
class USBGetProgramThread : public USBThread {
public:
    ~USBGetProgramThread() override;

    CProgramFile m_programCopy;
    int m_mask;
    // The loop to play once the program has arrived; -1 for none.
    int m_playLoop;

protected:
    USBGetProgramThread(int id, const CProgramFile& program, int mask, int playLoop);
    bool RunUSB(USBDevice& device) override;
};
