/*
 * Keeps a program's six loop records in step with its loop group. Groups 1 and 2 take each loop's
 * length in beat quarters from the fixed table, and any other group takes it from the custom
 * lengths. BufferLengthFor turns each length into a buffer size. Init and SetLoopGroup push a
 * group into all six records. The editing and reading members keep the empty flags current, call
 * UpdateCustomGroup to take custom lengths from the first non-empty loop, and call InitEmptySample
 * to lay out a loop again once it is emptied.
 */
#include "CProgramFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

const int32_t CProgramFile::m_cnLoopLengths[CProgramFile::NUM_GROUPS][CProgramFile::NUM_LOOPS] = {
    {4, 8, 16, 16, 32, 64},
    {1, 2, 4, 16, 32, 64},
    {1, 2, 4, 16, 16, 128},
};

// Each beat quarter takes 12,000 frames, and 12,000 more are added as headroom: 4 quarters give
// 60,000 frames and 128 quarters give 1,548,000.
uint32_t CProgramFile::BufferLengthFor(uint32_t beatQuarters)
{
    return beatQuarters * 12000u + 12000u;
}

int32_t CProgramFile::LoopLengthFor(int group, int n, const int32_t custom[NUM_LOOPS])
{
    if (n < 0 || n >= NUM_LOOPS) {
        return 0;
    }
    // Only groups 1 and 2 read the table, so group 2, loop 5 gives 128. Group 0 and any other
    // group value use custom[n] instead.
    if (group == 1 || group == 2) {
        return m_cnLoopLengths[group][n];
    }
    return custom[n];
}

int32_t CProgramFile::LongestLoopLength(int n) const
{
    CheckLoopIndex(n);
    if (m_nLoopGroup == 1 || m_nLoopGroup == 2) {
        return m_cnLoopLengths[m_nLoopGroup][n];
    }
    // Under a custom group the result is the largest of the program's own length for n and every
    // record's custom length for n. For example, a program length of 16 and records holding 16 and
    // 32 give 32.
    int32_t longest = m_stCustomGroup.lengths[n];
    for (const CSampleFile& loop : m_cSampleFiles) {
        longest = std::max<int32_t>(longest, loop.m_cInfo.m_wCustomLengths[n]);
    }
    return longest;
}

void CProgramFile::CheckLoopIndex(int n)
{
    // Every caller passes 0 to 5; anything else would reach past the loops,
    // so stop here in every build rather than corrupt a program.
    if (n < 0 || n >= NUM_LOOPS) {
        std::fprintf(stderr, "CProgramFile: assertion failed: nSample < 6 (n = %d)\n", n);
        std::abort();
    }
}

CProgramFile::CProgramFile() : CProgramFile(0) {}

// A new program starts empty in group 0 with the default custom lengths. Each record is stamped
// with its loop index and the program number, so serialised records carry both.
CProgramFile::CProgramFile(int n) : m_bProgramEmpty(true), m_nProgramNumber(n), m_nLoopGroup(0)
{
    for (int i = 0; i < NUM_LOOPS; ++i) {
        m_bLoopEmpty[i] = true;
        m_stCustomGroup.lengths[i] = m_cnLoopLengths[0][i];
        m_cSampleFiles[i].m_cInfo.m_wID = static_cast<uint16_t>(i);
        m_cSampleFiles[i].m_cInfo.m_wProgram = static_cast<uint16_t>(n);
    }
}

CProgramFile::CProgramFile(const CProgramFile& src) : CProgramFile()
{
    *this = src;
}

CProgramFile::~CProgramFile() = default;

CProgramFile& CProgramFile::operator=(const CProgramFile& src)
{
    if (this == &src) {
        return *this;
    }
    for (int n = 0; n < NUM_LOOPS; ++n) {
        m_bLoopEmpty[n] = src.m_bLoopEmpty[n];
        m_cSampleFiles[n] = src.m_cSampleFiles[n];
    }
    m_bProgramEmpty = src.m_bProgramEmpty;
    m_nProgramNumber = src.m_nProgramNumber;
    m_nLoopGroup = src.m_nLoopGroup;
    m_stCustomGroup = src.m_stCustomGroup;
    return *this;
}

// Lays every loop out afresh for the group: length, a buffer of that length, a sample length equal
// to the buffer, loop start 0, and the empty and mute marks. The custom lengths in the records and
// the data pointers are left alone. For example, group 2, loop 5 gets 128 quarters and 1,548,000
// frames.
void CProgramFile::Init(int group, stCustomGroup custom)
{
    m_nLoopGroup = group;
    m_stCustomGroup = custom;
    for (int n = 0; n < NUM_LOOPS; ++n) {
        CSampleInfo& info = m_cSampleFiles[n].m_cInfo;
        info.m_wID = static_cast<uint16_t>(n);
        info.m_wNumBeatQuarters = static_cast<uint16_t>(LoopLengthFor(group, n, custom.lengths));
        info.m_wLoopGroup = static_cast<uint16_t>(group);
        info.m_dwBufferLength = BufferLengthFor(info.m_wNumBeatQuarters);
        info.m_dwSampleLength = info.m_dwBufferLength;
        info.m_dwLoopStart = 0;
        info.m_ucEmpty = 1;
        info.m_ucMute = 1;
    }
}

// Unlike Init, this leaves buffer lengths, empty flags and samples alone. Each record also gets
// the full custom row, where UpdateCustomGroup and LongestLoopLength later read it.
void CProgramFile::SetLoopGroup(int group, stCustomGroup custom)
{
    m_nLoopGroup = group;
    m_stCustomGroup = custom;
    for (int n = 0; n < NUM_LOOPS; ++n) {
        CSampleInfo& info = m_cSampleFiles[n].m_cInfo;
        info.m_wLoopGroup = static_cast<uint16_t>(group);
        info.m_wNumBeatQuarters = static_cast<uint16_t>(LoopLengthFor(group, n, custom.lengths));
        for (int i = 0; i < NUM_LOOPS; ++i) {
            info.m_wCustomLengths[i] = static_cast<uint16_t>(custom.lengths[i]);
        }
    }
}

void CProgramFile::InitEmptySample(int n)
{
    CheckLoopIndex(n);
    CSampleInfo& info = m_cSampleFiles[n].m_cInfo;
    info.m_wNumBeatQuarters = static_cast<uint16_t>(LoopLengthFor(m_nLoopGroup, n, m_stCustomGroup.lengths));
    info.m_dwBufferLength = BufferLengthFor(info.m_wNumBeatQuarters);
}

// The first record whose empty byte is 0 supplies the custom lengths. Only under group 0 are those
// lengths then written into all six loops' lengths and buffer lengths. If no loop is non-empty,
// the lengths fall back to table row 0.
void CProgramFile::UpdateCustomGroup()
{
    for (int n = 0; n < NUM_LOOPS; ++n) {
        const CSampleInfo& found = m_cSampleFiles[n].m_cInfo;
        if (found.m_ucEmpty != 0) {
            continue;
        }
        for (int i = 0; i < NUM_LOOPS; ++i) {
            m_stCustomGroup.lengths[i] = found.m_wCustomLengths[i];
        }
        if (m_nLoopGroup == 0) {
            for (int i = 0; i < NUM_LOOPS; ++i) {
                CSampleInfo& info = m_cSampleFiles[i].m_cInfo;
                info.m_wNumBeatQuarters = static_cast<uint16_t>(m_stCustomGroup.lengths[i]);
                info.m_dwBufferLength = BufferLengthFor(info.m_wNumBeatQuarters);
            }
        }
        return;
    }
    for (int i = 0; i < NUM_LOOPS; ++i) {
        m_stCustomGroup.lengths[i] = m_cnLoopLengths[0][i];
    }
}

// The loop's flag is set first. A program that was empty then adopts the group and custom lengths
// of its first used loop, an emptied loop is laid out again, and any other case only marks the
// program used.
void CProgramFile::SetSampleEmpty(int n, bool empty)
{
    CheckLoopIndex(n);
    const bool wasEmpty = m_bProgramEmpty;
    m_bLoopEmpty[n] = empty;
    if (wasEmpty && !empty) {
        m_bProgramEmpty = false;
        m_nLoopGroup = m_cSampleFiles[n].m_cInfo.m_wLoopGroup;
        UpdateCustomGroup();
    } else if (empty) {
        InitEmptySample(n);
    } else {
        m_bProgramEmpty = false;
    }
}

bool CProgramFile::AllLoopsEmpty() const
{
    for (bool loopEmpty : m_bLoopEmpty) {
        if (!loopEmpty) {
            return false;
        }
    }
    return true;
}

// The order matters here. CSampleFile::Erase zeroes the record's buffer length, so InitEmptySample
// must then restore the length and buffer length from the group before the program flag is
// recomputed.
void CProgramFile::EraseSample(int n)
{
    CheckLoopIndex(n);
    m_bLoopEmpty[n] = true;
    m_cSampleFiles[n].Erase();
    InitEmptySample(n);
    m_bProgramEmpty = AllLoopsEmpty();
}

void CProgramFile::Erase()
{
    for (int n = 0; n < NUM_LOOPS; ++n) {
        m_bLoopEmpty[n] = true;
        m_cSampleFiles[n].Erase();
        InitEmptySample(n);
    }
    m_bProgramEmpty = true;
}

void CProgramFile::Clear()
{
    for (int n = 0; n < NUM_LOOPS; ++n) {
        m_bLoopEmpty[n] = true;
        m_cSampleFiles[n].Clear();
    }
    m_bProgramEmpty = true;
}

CSampleFile& CProgramFile::GetSampleFile(int n)
{
    CheckLoopIndex(n);
    return m_cSampleFiles[n];
}

const CSampleFile& CProgramFile::GetSampleFile(int n) const
{
    CheckLoopIndex(n);
    return m_cSampleFiles[n];
}

bool CProgramFile::IsProgramEmpty() const
{
    return m_bProgramEmpty;
}

void CProgramFile::SetProgramNumber(int n)
{
    m_nProgramNumber = n;
    for (CSampleFile& loop : m_cSampleFiles) {
        loop.m_cInfo.m_wProgram = static_cast<uint16_t>(n);
    }
}

// The loop is copied along with its data pointer, and its program number and group are overwritten
// with this program's. Recomputing the custom lengths afterwards may, under group 0, lay out all
// six loops again.
void CProgramFile::SetSample(int n, const CSampleFile& loop)
{
    CheckLoopIndex(n);
    m_cSampleFiles[n] = loop;
    m_cSampleFiles[n].m_cInfo.m_wProgram = static_cast<uint16_t>(m_nProgramNumber);
    m_cSampleFiles[n].m_cInfo.m_wLoopGroup = static_cast<uint16_t>(m_nLoopGroup);
    UpdateCustomGroup();
}

void CProgramFile::Swap(CProgramFile& other)
{
    CProgramFile temp(*this);
    *this = other;
    other = temp;
}

int CProgramFile::GetNumUsedSectors()
{
    return 0;
}

// Writes the six records back to back. Each reports 151 bytes, so the result is 906.
int CProgramFile::Serialise(unsigned char*& p) const
{
    int count = 0;
    for (const CSampleFile& loop : m_cSampleFiles) {
        count += loop.Serialise(p);
    }
    return count;
}

int CProgramFile::SerialiseSample(int n, unsigned char*& p) const
{
    CheckLoopIndex(n);
    return m_cSampleFiles[n].Serialise(p);
}

bool CProgramFile::Deserialise(const unsigned char*& p, const unsigned char* end)
{
    // Read all six first, so a bad record leaves the program as it was.
    CSampleFile loops[NUM_LOOPS];
    const unsigned char* q = p;
    for (int n = 0; n < NUM_LOOPS; ++n) {
        loops[n] = m_cSampleFiles[n];
        if (!loops[n].Deserialise(q, end)) {
            return false;
        }
    }
    p = q;
    for (int n = 0; n < NUM_LOOPS; ++n) {
        m_bLoopEmpty[n] = true;
    }
    m_bProgramEmpty = true;
    for (int n = 0; n < NUM_LOOPS; ++n) {
        m_cSampleFiles[n] = loops[n];
        const CSampleInfo& info = m_cSampleFiles[n].m_cInfo;
        m_bLoopEmpty[n] = info.m_ucEmpty == 1;
        // The first non-empty record decides the program number and group. UpdateCustomGroup then
        // picks that same record, because every loop before it is empty.
        if (!m_bLoopEmpty[n] && m_bProgramEmpty) {
            m_bProgramEmpty = false;
            m_nProgramNumber = info.m_wProgram;
            m_nLoopGroup = info.m_wLoopGroup;
            UpdateCustomGroup();
        }
    }
    for (int n = 0; n < NUM_LOOPS; ++n) {
        if (m_bLoopEmpty[n]) {
            InitEmptySample(n);
        }
    }
    return true;
}

// A failed read leaves the record unchanged and returns before any flag moves. On success, the
// flags are recomputed over all six loops before the custom lengths are updated.
bool CProgramFile::DeserialiseSample(int n, const unsigned char*& p, const unsigned char* end)
{
    CheckLoopIndex(n);
    if (!m_cSampleFiles[n].Deserialise(p, end)) {
        return false;
    }
    m_bLoopEmpty[n] = m_cSampleFiles[n].m_cInfo.m_ucEmpty == 1;
    m_bProgramEmpty = AllLoopsEmpty();
    UpdateCustomGroup();
    if (m_bLoopEmpty[n]) {
        InitEmptySample(n);
    }
    return true;
}
