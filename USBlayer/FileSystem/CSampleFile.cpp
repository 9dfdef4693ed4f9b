/*
 * Pairs one loop record with a pointer to its frames and its position counters. Init checks a
 * record's ranges before adopting it, SetDataStartAddress points the loop at new memory and
 * rewinds the counters, and reading and writing go straight to the record.
 */
#include "CSampleFile.h"

CSampleFile::CSampleFile()
    : m_pSampleData(nullptr),
      m_wNextSector(0),
      m_nNextOffset(0),
      m_nSectorOffset(0),
      m_nLengthRemaining(0),
      m_nFoundSectors(0)
{}

CSampleFile::CSampleFile(const CSampleFile& src) : CSampleFile()
{
    *this = src;
}

CSampleFile::~CSampleFile() = default;

CSampleFile& CSampleFile::operator=(const CSampleFile& src)
{
    if (this == &src) {
        return *this;
    }
    m_cInfo = src.m_cInfo;
    m_pSampleData = src.m_pSampleData;
    m_wNextSector = src.m_wNextSector;
    m_nNextOffset = src.m_nNextOffset;
    m_nSectorOffset = src.m_nSectorOffset;
    m_nLengthRemaining = src.m_nLengthRemaining;
    m_nFoundSectors = src.m_nFoundSectors;
    return *this;
}

bool CSampleFile::Init(int, const CSampleInfo& info)
{
    const uint32_t kMaxFrames = 3072000;
    // The sample length is range-checked only for a non-empty record, so an empty one may have
    // length 0.
    if (info.m_ucEmpty == 0 && (info.m_dwSampleLength < 1 || info.m_dwSampleLength > kMaxFrames)) {
        return false;
    }
    if (info.m_dwBufferLength < 1 || info.m_dwBufferLength > kMaxFrames) {
        return false;
    }
    if (info.m_dwLoopStart >= info.m_dwBufferLength || info.m_dwBufferLength < info.m_dwSampleLength) {
        return false;
    }
    if (info.m_wRecTempo < 1 || info.m_wRecTempo > 2400 || info.m_wVolume > 22 || info.m_wID > 6) {
        return false;
    }
    if (info.m_wNumBeatQuarters < 1 || info.m_wNumBeatQuarters > 128) {
        return false;
    }
    if (info.m_wLoopGroup > 3 || info.m_wProgram > 99) {
        return false;
    }
    m_cInfo = info;
    // The count is two 16-bit values per stereo frame, so 60,000 frames leave 120,000 values.
    m_nLengthRemaining = static_cast<int32_t>(2 * m_cInfo.m_dwSampleLength);
    return true;
}

void CSampleFile::SetDataStartAddress(short* p)
{
    // The previous pointer is only dropped here, never freed.
    m_pSampleData = p;
    m_wNextSector = 0;
    m_nNextOffset = 0;
    m_nSectorOffset = 0;
    m_nLengthRemaining = static_cast<int32_t>(2 * m_cInfo.m_dwSampleLength);
}

void CSampleFile::Erase()
{
    // Resets the record's fields, buffer length included, and forgets the found sectors; the data
    // pointer stays as it was.
    m_cInfo.Erase();
    m_nFoundSectors = 0;
}

void CSampleFile::Clear()
{
    Erase();
}

int CSampleFile::Serialise(unsigned char*& p) const
{
    return m_cInfo.Serialise(p);
}

bool CSampleFile::Deserialise(const unsigned char*& p, const unsigned char* end)
{
    return m_cInfo.Deserialise(p, end);
}
