#include "USBGetProgramThread.h"

#include "CSampleMemoryAllocator.h"
#include "USBDevice.h"
#include "ZantWAV.h"

USBGetProgramThread::USBGetProgramThread(int id, const CProgramFile& program, int mask, int playLoop)
    : USBThread(id), m_programCopy(program), m_mask(mask), m_playLoop(playLoop)
{
    // The copy shares the caller's data pointers; the job's block is laid
    // out when it runs, and until then it must hold nothing it could free.
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        m_programCopy.GetSampleFile(n).SetDataStartAddress(nullptr);
    }
}

USBGetProgramThread::~USBGetProgramThread()
{
    CSampleMemoryAllocator::FreeSampleData(m_programCopy);
}

bool USBGetProgramThread::RunUSB(USBDevice& device)
{
    {
        CSampleMemoryAllocator memory(m_programCopy);
        memory.Alloc(false, true);
    }
    if (!device.GetProgram(m_programCopy.m_nProgramNumber, m_programCopy, m_mask)) {
        return false;
    }
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        if (m_mask & (1 << n)) {
            ZantWAVApplySyncOffset(m_programCopy.GetSampleFile(n));
        }
    }
    return true;
}
