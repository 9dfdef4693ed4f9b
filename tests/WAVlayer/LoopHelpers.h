#pragma once

// The loops and custom groups the file library's tests build, in one place.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CProgramFile.h"
#include "CSampleFile.h"
#include "stCustomGroup.h"

// The unit's default custom loop lengths.
inline const stCustomGroup kDefaultCustom = {{4, 8, 16, 16, 32, 64}};

// Makes loop a fresh loop of q beat quarters over memory of exactly its
// BufferLength frames filled with fill, so that the address sanitizer sees
// any write past the loop.
inline CSampleFile& MakeLoop(CSampleFile& loop, std::vector<short>& memory, uint16_t beatQuarters, short fill = 0)
{
    const uint32_t frames = CProgramFile::BufferLengthFor(beatQuarters);
    memory.assign(static_cast<std::size_t>(frames) * 2, fill);
    loop = CSampleFile();
    loop.m_cInfo.m_wNumBeatQuarters = beatQuarters;
    loop.m_cInfo.m_dwBufferLength = frames;
    loop.m_pSampleData = memory.data();
    return loop;
}
