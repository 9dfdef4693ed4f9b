#pragma once

#include <cstddef>
#include <cstdint>

#include "ZantUSBExport.h"

// Default custom lengths of a loop record, loops A to F.
extern const int32_t _cnDefaultLengths[6];

// One loop's parameters, as the unit keeps them in its loop record.
class ZANTUSB_API CSampleInfo {
public:
    enum : std::size_t {
        NAME_LENGTH = 100,
        RECORD_LENGTH = 151,  // versions 2 and 3
        RECORD_LENGTH_V0 = 137,
        RECORD_LENGTH_V1 = 139,
    };
    static constexpr uint8_t CONFIG_AUTOPLAY = 0x01;
    static constexpr uint8_t CONFIG_MODE_MASK = 0x06;
    static constexpr uint8_t CONFIG_VERSION_MASK = 0xC0;
    static constexpr int CURRENT_VERSION = 2;

    CSampleInfo();
    CSampleInfo(const CSampleInfo& src);
    virtual ~CSampleInfo();

    CSampleInfo& operator=(const CSampleInfo& src);

    void Erase();
    void Swap(CSampleInfo& other);

    // Writes the 151-byte record at p and moves p past it.
    int Serialise(unsigned char*& p) const;
    // Reads one record of version 0 to 3 from [p, end) and moves p past it.
    // A record that does not fit, or whose LoopGroup or ID is out of range,
    // is refused and nothing changes.
    bool Deserialise(const unsigned char*& p, const unsigned char* end);
    // Whether the unit's program list would still be readable with this
    // record in it: loop group, loop index and program number in range.
    bool IsListable() const;

    bool GetAutoPlay() const { return (m_ucConfig & CONFIG_AUTOPLAY) != 0; }
    void SetAutoPlay(bool on);
    int GetMode() const { return (m_ucConfig & CONFIG_MODE_MASK) >> 1; }
    void SetMode(int mode);
    int GetVersion() const { return (m_ucConfig & CONFIG_VERSION_MASK) >> 6; }
    void SetVersion(int version);
    bool IsEmpty() const { return m_ucEmpty == 1; }

    char m_szLoopName[NAME_LENGTH];
    uint8_t m_ucEmpty;
    uint8_t m_ucMute;
    uint32_t m_dwSampleLength;
    uint32_t m_dwLoopStart;
    uint32_t m_dwBufferLength;
    uint16_t m_wSync;
    uint16_t m_wRecTempo;
    uint16_t m_wVolume;
    uint16_t m_wID;
    uint16_t m_wNumBeatQuarters;
    uint16_t m_wLoopGroup;
    uint16_t m_wProgram;
    uint32_t m_dwBeatClock;
    uint8_t m_ucConfig;
    uint16_t m_wCustomLengths[6];
    uint16_t m_wFractLength;
};
