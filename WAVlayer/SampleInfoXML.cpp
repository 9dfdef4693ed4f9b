/*
 * Converts one loop record between its fields and a plist dictionary. Encode checks loop group and
 * index, then writes the name made storable as XML, the numeric fields, a nested "config"
 * dictionary with three settings from the config byte, and the six custom lengths. Decode reads
 * everything into its own copy (the private base), refusing at the first missing pair or bad
 * value, rebuilds the config byte from the stored settings and a fresh record's other bits, and
 * copies the whole record to the target only at the end.
 */
#include "SampleInfoXML.h"

#include <cstring>
#include <string>

#include "PlistDict.h"
#include "ZantWAVState.h"

namespace {

// Length of the UTF-8 character that starts at s (at most n bytes), or 0
// when the bytes there are not a character XML 1.0 may hold.
size_t XmlCharLength(const unsigned char* s, size_t n)
{
    // ASCII control characters other than tab, line feed and carriage return are not allowed in
    // XML 1.0.
    const unsigned c = s[0];
    if (c < 0x80) {
        return (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') ? 1 : 0;
    }
    size_t length = 0;
    unsigned code = 0;
    // The lead byte gives the sequence length and its payload bits; a stray continuation byte, or
    // a lead of 0xF8 and above, falls to the else branch.
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the field is not a character.
    if (length > n) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits.
        code = (code << 6) | (s[i] & 0x3F);
    }
    static const unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The smallest value per length rejects overlong forms: C0 80 decodes to 0, below 0x80, and is
    // refused; surrogates, values above 0x10FFFF and U+FFFE and U+FFFF are refused as well.
    const bool valid = code >= kSmallest[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
                       code != 0xFFFE && code != 0xFFFF;
    return valid ? length : 0;
}

}  // namespace

CSampleInfoXML::CSampleInfoXML(CSampleInfo* target) : m_pTarget(target) {}

CSampleInfoXML::~CSampleInfoXML() = default;

void CSampleInfoXML::Assign(const CSampleInfo& info)
{
    CSampleInfo::operator=(info);
}

std::string CSampleInfoXML::StorableName(const char* field, size_t size)
{
    // strnlen stops at size, so a name that fills the field without a terminator is still bounded.
    const size_t length = strnlen(field, size);
    const auto* bytes = reinterpret_cast<const unsigned char*>(field);
    std::string name;
    size_t i = 0;
    while (i < length) {
        const size_t charLength = XmlCharLength(bytes + i, length - i);
        // A byte that starts no valid character becomes one '?' and is stepped over alone, so the
        // rest of the name is still examined.
        const size_t stored = charLength ? charLength : 1;
        // Stops before a character that would pass MAX_NAME_BYTES, never storing part of one, so a
        // name written here always passes the reader's length test.
        if (name.size() + stored > MAX_NAME_BYTES) {
            break;
        }
        if (charLength) {
            name.append(field + i, charLength);
        } else {
            name += '?';
        }
        i += stored;
    }
    return name;
}

bool CSampleInfoXML::Check() const
{
    if (m_wLoopGroup >= 3) {
        return ZantWAVRefuse("Error: loop group %u is not 0, 1 or 2", unsigned(m_wLoopGroup));
    }
    if (m_wID >= 6) {
        return ZantWAVRefuse("Error: loop index %u is not 0 to 5", unsigned(m_wID));
    }
    return true;
}

bool CSampleInfoXML::Encode(xmlNode* dict) const
{
    if (!Check()) {
        return false;
    }
    const PlistDict out(dict);
    out.Put("LoopName", "string", StorableName(m_szLoopName, sizeof m_szLoopName).c_str());
    out.PutInteger("Empty", m_ucEmpty);
    out.PutInteger("Mute", m_ucMute);
    // The 32-bit fields are written as signed 32-bit numbers.
    out.PutInteger("SampleLength", int32_t(m_dwSampleLength));
    out.PutInteger("LoopStart", int32_t(m_dwLoopStart));
    out.PutInteger("BufferLength", int32_t(m_dwBufferLength));
    out.PutInteger("Sync", m_wSync);
    out.PutInteger("RecTempo", m_wRecTempo);
    out.PutInteger("Volume", m_wVolume);
    out.PutInteger("ID", m_wID);
    out.PutInteger("NumBeatQuarters", m_wNumBeatQuarters);
    out.PutInteger("LoopGroup", m_wLoopGroup);
    out.PutInteger("Program", m_wProgram);
    out.PutInteger("BeatClock", int32_t(m_dwBeatClock));

    // The three settings packed in the config byte go into a dictionary of their own.
    const PlistDict config(out.Put("config", "dict"));
    config.PutBool("AutoPlay", GetAutoPlay());
    config.PutInteger("Mode", GetMode());
    config.PutInteger("Version", GetVersion());

    long lengths[PlistDict::ARRAY_ENTRIES];
    // Widened to long, the type PutIntegers takes.
    for (int i = 0; i < PlistDict::ARRAY_ENTRIES; ++i) {
        lengths[i] = m_wCustomLengths[i];
    }
    PlistDict::PutIntegers(out.Put("CustomLengths", "array"), lengths);
    out.PutInteger("FractLength", m_wFractLength);
    return true;
}

bool CSampleInfoXML::Decode(xmlXPathContext* context)
{
    const PlistDict in(context->node);
    std::string name;
    if (!in.GetText("LoopName", name)) {
        return false;
    }
    // A longer name is refused rather than cut.
    if (name.size() > MAX_NAME_BYTES) {
        return ZantWAVRefuse("Error: loop name of %zu bytes; at most %zu fit", name.size(), MAX_NAME_BYTES);
    }
    // Zeroing first leaves the rest of the field as terminators after the copied bytes.
    std::memset(m_szLoopName, 0, sizeof m_szLoopName);
    std::memcpy(m_szLoopName, name.data(), name.size());

    int64_t v[14];
    const char* const keys[14] = {"Empty", "Mute", "SampleLength", "LoopStart", "BufferLength", "Sync", "RecTempo",
                                  "Volume", "ID", "NumBeatQuarters", "LoopGroup", "Program", "BeatClock",
                                  "FractLength"};
    // Any missing or valueless key refuses before a numeric field is set.
    for (int i = 0; i < 14; ++i) {
        if (!in.GetInteger(keys[i], v[i])) {
            return false;
        }
    }
    // Stored cut to each field's width.
    m_ucEmpty = uint8_t(v[0]);
    m_ucMute = uint8_t(v[1]);
    m_dwSampleLength = uint32_t(v[2]);
    m_dwLoopStart = uint32_t(v[3]);
    m_dwBufferLength = uint32_t(v[4]);
    m_wSync = uint16_t(v[5]);
    m_wRecTempo = uint16_t(v[6]);
    m_wVolume = uint16_t(v[7]);
    m_wID = uint16_t(v[8]);
    m_wNumBeatQuarters = uint16_t(v[9]);
    m_wLoopGroup = uint16_t(v[10]);
    m_wProgram = uint16_t(v[11]);
    m_dwBeatClock = uint32_t(v[12]);
    m_wFractLength = uint16_t(v[13]);
    // Check sees the values as stored, after the cut.
    if (!Check()) {
        return false;
    }

    int64_t lengths[PlistDict::ARRAY_ENTRIES];
    // CustomLengths and config are read only after the fields pass Check.
    if (!in.GetIntegers("CustomLengths", lengths) || !DecodeConfig(context)) {
        return false;
    }
    for (int i = 0; i < PlistDict::ARRAY_ENTRIES; ++i) {
        m_wCustomLengths[i] = uint16_t(lengths[i]);
    }
    *m_pTarget = *this;
    return true;
}

bool CSampleInfoXML::DecodeConfig(xmlXPathContext* context)
{
    xmlNode* dictNode = nullptr;
    if (!PlistDict(context->node).Find("config", dictNode)) {
        return false;
    }
    const PlistDict config(dictNode);
    bool autoPlay = false;
    int64_t mode = 0;
    int64_t version = 0;
    if (!config.GetBool("AutoPlay", autoPlay) || !config.GetInteger("Mode", mode) ||
        !config.GetInteger("Version", version)) {
        return false;
    }
    // Bits 3 to 5 are not stored; they keep a fresh record's value.
    const uint8_t unstored = static_cast<uint8_t>(~(CONFIG_AUTOPLAY | CONFIG_MODE_MASK | CONFIG_VERSION_MASK));
    // Mode's two low bits go to bits 1 and 2 and Version's to bits 6 and 7: Mode 5 stores 1 as
    // 0x02, and Version 2 stores 0x80.
    m_ucConfig = static_cast<uint8_t>((CSampleInfo().m_ucConfig & unstored) | (autoPlay ? CONFIG_AUTOPLAY : 0) |
                                      ((mode & 3) << 1) | ((version & 3) << 6));
    return true;
}
