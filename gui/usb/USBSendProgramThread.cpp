/*
 * Gives a send job its own program copy and, when asked, its own copy of the sample block, so the
 * worker thread reads memory the GUI thread cannot free. The destructor frees whatever block
 * m_programCopy points to through CSampleMemoryAllocator, whether it was copied or taken over.
 */
#include "USBSendProgramThread.h"

#include <algorithm>
#include <cstring>

#include "CSampleMemoryAllocator.h"
#include "USBDevice.h"

USBSendProgramThread::USBSendProgramThread(int id, const CProgramFile& program, int mask, Samples samples)
    : USBThread(id), m_programCopy(program), m_mask(mask)
{
    if (samples == Samples::Copy) {
        CopySamples();
    }
}

USBSendProgramThread::~USBSendProgramThread()
{
    CSampleMemoryAllocator::FreeSampleData(m_programCopy);
}

bool USBSendProgramThread::HasSamples() const
{
    return !m_copyFailed && m_programCopy.GetSampleFile(0).m_pSampleData != nullptr;
}

// The program's loops lie in one block laid out by CSampleMemoryAllocator,
// loop 0's pointer at its start: the copy is one block with the same layout.
void USBSendProgramThread::CopySamples()
{
    const short* source = m_programCopy.GetSampleFile(0).m_pSampleData;
    short* offsets[CProgramFile::NUM_LOOPS] = {};
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        offsets[n] = m_programCopy.GetSampleFile(n).m_pSampleData;
        // Every pointer is cleared before any check, so on each failure path the copy points into
        // nothing of the caller's block and the destructor cannot free it.
        m_programCopy.GetSampleFile(n).m_pSampleData = nullptr;
    }
    if (source == nullptr) {
        m_copyFailed = std::any_of(std::begin(offsets), std::end(offsets), [](short* p) { return p != nullptr; });
        return;
    }
    for (short* p : offsets) {
        // A loop pointer outside the source's BLOCK_VALUES could not be mapped into the new block.
        if (p != nullptr && (p < source || p >= source + CSampleMemoryAllocator::BLOCK_VALUES)) {
            m_copyFailed = true;
            return;
        }
    }
    short* block = new short[CSampleMemoryAllocator::BLOCK_VALUES];
    std::memcpy(block, source, CSampleMemoryAllocator::BLOCK_BYTES);
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        if (offsets[n] != nullptr) {
            // Each loop keeps its offset: a loop at source + 1000 ends up at block + 1000.
            m_programCopy.GetSampleFile(n).m_pSampleData = block + (offsets[n] - source);
        }
    }
}

bool USBSendProgramThread::RunUSB(USBDevice& device)
{
    return device.SendProgram(m_programCopy, m_mask);
}
