#pragma once

#include <cstdint>

#include "CSampleInfo.h"
#include "ZantUSBExport.h"

// One loop: its parameters and a pointer to its interleaved 16-bit stereo
// frames. The pointer is never owned here; see CSampleMemoryAllocator.
class ZANTUSB_API CSampleFile {
public:
    CSampleFile();
    CSampleFile(const CSampleFile& src);
    virtual ~CSampleFile();

    CSampleFile& operator=(const CSampleFile& src);

    bool Init(int unused, const CSampleInfo& info);
    void SetDataStartAddress(short* p);
    void Erase();
    void Clear();

    int Serialise(unsigned char*& p) const;
    bool Deserialise(const unsigned char*& p, const unsigned char* end);

    CSampleInfo m_cInfo;
    short* m_pSampleData;
    uint16_t m_wNextSector;
    int32_t m_nNextOffset;
    int32_t m_nSectorOffset;
    int32_t m_nLengthRemaining;
    int32_t m_nFoundSectors;
};
