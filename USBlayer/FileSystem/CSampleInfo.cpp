/*
 * Holds one loop record and moves it to and from a byte layout whose version, 0 to 3, sits in the
 * top two bits of the config byte. Version 1 lacks the custom lengths, and version 0 also lacks
 * the fractional length. Assignment and Deserialise both upgrade older data to version 2 by
 * filling in defaults, and Serialise always writes version 2. Fields are copied with memcpy in the
 * host's byte order, with no padding.
 */
#include "CSampleInfo.h"

#include <algorithm>
#include <cstring>

#include "CProgramFile.h"

const int32_t _cnDefaultLengths[6] = {4, 8, 16, 16, 32, 64};

namespace {

// Using memcpy places no alignment demand on p, but the caller must have sizeof(T) bytes available
// there.
template <typename T>
void Put(unsigned char*& p, T value)
{
    std::memcpy(p, &value, sizeof value);
    p += sizeof value;
}

template <typename T>
T Get(const unsigned char*& p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return value;
}

// Replaces bits 6 and 7 with the version's low two bits: config 0x05 with version 2 gives 0x85.
uint8_t WithVersion(uint8_t config, int version)
{
    return static_cast<uint8_t>((config & ~CSampleInfo::CONFIG_VERSION_MASK) | ((version & 3) << 6));
}

void SetDefaultCustomLengths(uint16_t lengths[6])
{
    for (int n = 0; n < 6; ++n) {
        lengths[n] = static_cast<uint16_t>(_cnDefaultLengths[n]);
    }
}

// Version 0 is 137 bytes. Version 1 adds the 2-byte fractional length (139), and versions 2 and 3
// add six 2-byte custom lengths (151).
std::size_t RecordLengthOf(uint8_t config)
{
    switch ((config & CSampleInfo::CONFIG_VERSION_MASK) >> 6) {
        case 0:
            return CSampleInfo::RECORD_LENGTH_V0;
        case 1:
            return CSampleInfo::RECORD_LENGTH_V1;
        default:
            return CSampleInfo::RECORD_LENGTH;
    }
}

// The config byte ends the 137-byte version-0 layout and sits at the same offset in every version,
// so it can be read before the record's length is known.
const std::size_t CONFIG_OFFSET = 136;

}  // namespace

CSampleInfo::CSampleInfo() : m_wID(0), m_wNumBeatQuarters(0), m_wLoopGroup(0), m_wProgram(0)
{
    // Custom lengths are set here because Erase does not touch them.
    SetDefaultCustomLengths(m_wCustomLengths);
    Erase();
}

CSampleInfo::CSampleInfo(const CSampleInfo& src)
{
    *this = src;
}

CSampleInfo::~CSampleInfo() = default;

CSampleInfo& CSampleInfo::operator=(const CSampleInfo& src)
{
    if (this == &src) {
        return *this;
    }
    m_dwSampleLength = src.m_dwSampleLength;
    m_ucEmpty = src.m_ucEmpty;
    m_wID = src.m_wID;
    m_wLoopGroup = src.m_wLoopGroup;
    m_wNumBeatQuarters = src.m_wNumBeatQuarters;
    m_wRecTempo = src.m_wRecTempo;
    m_wSync = src.m_wSync;
    m_wVolume = src.m_wVolume;
    m_wProgram = src.m_wProgram;
    m_dwBufferLength = src.m_dwBufferLength;
    m_dwLoopStart = src.m_dwLoopStart;
    m_ucMute = src.m_ucMute;
    m_dwBeatClock = src.m_dwBeatClock;
    m_ucConfig = src.m_ucConfig;
    std::memcpy(m_szLoopName, src.m_szLoopName, NAME_LENGTH);

    // Versions 0 and 1 get default custom lengths and are stamped version 2. For example, a source
    // config of 0x41 (version 1, autoplay) becomes 0x81 and keeps its fractional length.
    const int version = src.GetVersion();
    if (version >= 2) {
        m_wFractLength = src.m_wFractLength;
        std::memcpy(m_wCustomLengths, src.m_wCustomLengths, sizeof m_wCustomLengths);
        return *this;
    }
    m_wFractLength = version == 1 ? src.m_wFractLength : 0;
    SetDefaultCustomLengths(m_wCustomLengths);
    m_ucConfig = WithVersion(m_ucConfig, CURRENT_VERSION);
    // Old records may carry no length for an empty loop; the table row is
    // only consulted when the record names a group and loop it holds.
    if (m_ucEmpty != 0 && m_wNumBeatQuarters == 0 && m_wLoopGroup < CProgramFile::NUM_GROUPS &&
        m_wID < CProgramFile::NUM_LOOPS) {
        m_wNumBeatQuarters = static_cast<uint16_t>(CProgramFile::m_cnLoopLengths[m_wLoopGroup][m_wID]);
    }
    return *this;
}

// Leaves the ID, group, program, length and custom lengths as they were. Config 0x80 means version
// 2 with autoplay off and mode 0.
void CSampleInfo::Erase()
{
    m_dwSampleLength = 0;
    m_dwBufferLength = 0;
    m_dwLoopStart = 0;
    m_wSync = 0;
    m_dwBeatClock = 0;
    m_wFractLength = 0;
    m_ucEmpty = 1;
    m_ucMute = 1;
    m_wRecTempo = 1200;
    m_wVolume = 15;
    m_ucConfig = 0x80;
    std::memset(m_szLoopName, 0, NAME_LENGTH);
    std::strcpy(m_szLoopName, "Empty");
}

void CSampleInfo::Swap(CSampleInfo& other)
{
    CSampleInfo temp(*this);
    *this = other;
    other = temp;
}

void CSampleInfo::SetAutoPlay(bool on)
{
    m_ucConfig = static_cast<uint8_t>((m_ucConfig & ~CONFIG_AUTOPLAY) | (on ? CONFIG_AUTOPLAY : 0));
}

void CSampleInfo::SetMode(int mode)
{
    // The mode is masked to two bits and stored in bits 1 and 2, so mode 5 is stored as 1.
    m_ucConfig = static_cast<uint8_t>((m_ucConfig & ~CONFIG_MODE_MASK) | ((mode & 3) << 1));
}

void CSampleInfo::SetVersion(int version)
{
    m_ucConfig = WithVersion(m_ucConfig, version);
}

// The caller must have 151 bytes at p. The sample length is written twice, after the name and
// after the mute byte, and the config byte always says version 2.
int CSampleInfo::Serialise(unsigned char*& p) const
{
    std::memcpy(p, m_szLoopName, NAME_LENGTH);
    p += NAME_LENGTH;
    Put(p, m_dwSampleLength);
    Put(p, m_ucEmpty);
    Put(p, m_wID);
    Put(p, m_wLoopGroup);
    Put(p, m_wNumBeatQuarters);
    Put(p, m_wRecTempo);
    Put(p, m_wSync);
    Put(p, m_wVolume);
    Put(p, m_wProgram);
    Put(p, m_dwBufferLength);
    Put(p, m_dwLoopStart);
    Put(p, m_ucMute);
    Put(p, m_dwSampleLength);
    Put(p, m_dwBeatClock);
    Put(p, WithVersion(m_ucConfig, CURRENT_VERSION));
    Put(p, m_wFractLength);
    for (uint16_t length : m_wCustomLengths) {
        Put(p, length);
    }
    return RECORD_LENGTH;
}

bool CSampleInfo::IsListable() const
{
    return m_wLoopGroup < CProgramFile::NUM_GROUPS && m_wID < CProgramFile::NUM_LOOPS &&
           m_wProgram <= CProgramFile::MAX_PROGRAM;
}

bool CSampleInfo::Deserialise(const unsigned char*& p, const unsigned char* end)
{
    // The config byte can only be read with more than 136 bytes available; that byte then fixes
    // the full length to check.
    if (p == nullptr || end < p || static_cast<std::size_t>(end - p) <= CONFIG_OFFSET) {
        return false;
    }
    const std::size_t length = RecordLengthOf(p[CONFIG_OFFSET]);
    if (static_cast<std::size_t>(end - p) < length) {
        return false;
    }
    const unsigned char* q = p;
    CSampleInfo read(*this);
    std::memcpy(read.m_szLoopName, q, NAME_LENGTH);
    q += NAME_LENGTH;
    Get<uint32_t>(q);  // the first copy; the second one counts
    read.m_ucEmpty = Get<uint8_t>(q);
    read.m_wID = Get<uint16_t>(q);
    read.m_wLoopGroup = Get<uint16_t>(q);
    read.m_wNumBeatQuarters = Get<uint16_t>(q);
    read.m_wRecTempo = Get<uint16_t>(q);
    read.m_wSync = Get<uint16_t>(q);
    read.m_wVolume = Get<uint16_t>(q);
    read.m_wProgram = Get<uint16_t>(q);
    read.m_dwBufferLength = Get<uint32_t>(q);
    read.m_dwLoopStart = Get<uint32_t>(q);
    read.m_ucMute = Get<uint8_t>(q);
    read.m_dwSampleLength = Get<uint32_t>(q);
    read.m_dwBeatClock = Get<uint32_t>(q);
    read.m_ucConfig = Get<uint8_t>(q);
    // The group and ID must fit the program table, below 3 and below 6, before the
    // version-dependent fields are read.
    if (read.m_wLoopGroup >= CProgramFile::NUM_GROUPS || read.m_wID >= CProgramFile::NUM_LOOPS) {
        return false;
    }
    const int version = read.GetVersion();
    read.m_wFractLength = version >= 1 ? Get<uint16_t>(q) : 0;
    if (version >= 2) {
        for (uint16_t& custom : read.m_wCustomLengths) {
            custom = Get<uint16_t>(q);
        }
    } else {
        SetDefaultCustomLengths(read.m_wCustomLengths);
        read.m_ucConfig = WithVersion(read.m_ucConfig, CURRENT_VERSION);
    }
    *this = read;
    // p moves by the length the version implies, not by what was read. A version-3 record is
    // therefore read with the version-2 layout and kept as version 2.
    p += length;
    return true;
}
