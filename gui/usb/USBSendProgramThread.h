#pragma once

#include "CProgramFile.h"
#include "USBThread.h"

// Writes a program's loops to the unit. The job owns the sample block it
// sends, so nothing done on the GUI thread while it runs can change or free
// what its thread reads: it either copies the given program's block or
// takes it over. The result handler may free it earlier
// (CSampleMemoryAllocator::FreeSampleData on m_programCopy); otherwise the
// job frees it when it is deleted.
class USBSendProgramThread : public USBThread {
public:
    ~USBSendProgramThread() override;

    CProgramFile m_programCopy;
    int m_mask;

protected:
    enum class Samples { Copy, TakeOver };
    USBSendProgramThread(int id, const CProgramFile& program, int mask, Samples samples);
    bool RunUSB(USBDevice& device) override;
    // Whether the program's samples are where the send reads them.
    bool HasSamples() const;

private:
    void CopySamples();
    bool m_copyFailed = false;
};
