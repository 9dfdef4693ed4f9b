/*
 * Fills the caller's program list from the list answer, one whole program at a time. It also turns
 * the count of programs read, measured against the count announced, into a percent.
 */
#include "ProgramListSerialisable.h"

#include "CProgramFile.h"
#include "USBErrors.h"

ProgramListSerialisable::ProgramListSerialisable(CProgramFile (&list)[PROGRAMS]) : m_list(list)
{
    for (CProgramFile& entry : m_list) {
        entry = CProgramFile();
    }
}

void ProgramListSerialisable::announce(int count)
{
    if (!m_announced) {
        m_total = count;
        m_announced = true;
    }
}

int ProgramListSerialisable::deserialise(const unsigned char* src, int len)
{
    const unsigned char* p = src;
    const unsigned char* end = src + len;
    // Each pass reads one program, and Deserialise moves p past it. A frame holding three programs
    // therefore takes three passes and returns the bytes used. If a program fails partway through,
    // the programs stored before it stay in the list.
    while (p < end) {
        CProgramFile program;
        if (!program.Deserialise(p, end)) {
            return USB_ERROR(PROGRAM_DESERIALISE_FAILED);
        }
        if (!program.IsProgramEmpty()) {
            if (program.m_nProgramNumber < 0 || program.m_nProgramNumber >= PROGRAMS) {
                return USB_ERROR(PROGRAM_DESERIALISE_FAILED);
            }
            m_list[program.m_nProgramNumber] = program;
        }
        // Empty programs are counted too, so count() can reach the announced total.
        ++m_count;
    }
    return static_cast<int>(p - src);
}

int ProgramListSerialisable::progress() const
{
    // An announced count of 0 or less reads as done. Otherwise, for example, 30 read of 120 gives
    // 25.
    if (m_total <= 0) {
        return 100;
    }
    return m_count >= m_total ? 100 : m_count * 100 / m_total;
}
