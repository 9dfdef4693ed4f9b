#include "SampleFileXML.h"

#include <memory>
#include <string>

#include <libxml/parserInternals.h>

#include "CProgramFile.h"
#include "CSampleMemoryAllocator.h"
#include "PlistDict.h"
#include "SampleInfoXML.h"
#include "base64.h"

CSampleFileXML::CSampleFileXML(CSampleFile* target) : m_pTarget(target), m_nSlotGroup(-1), m_nSlotIndex(-1) {}

CSampleFileXML::~CSampleFileXML() = default;

void CSampleFileXML::Assign(const CSampleFile& loop)
{
    CSampleFile::operator=(loop);
}

void CSampleFileXML::SetSlot(int group, int n)
{
    m_nSlotGroup = group;
    m_nSlotIndex = n;
}

int32_t CSampleFileXML::SlotBeatQuarters(const CSampleInfo& info, int group, int n)
{
    int32_t custom[CProgramFile::NUM_LOOPS];
    for (int i = 0; i < CProgramFile::NUM_LOOPS; ++i) {
        custom[i] = info.m_wCustomLengths[i];
    }
    return CProgramFile::LoopLengthFor(group, n, custom);
}

uint64_t CSampleFileXML::CapacityFrames(const CSampleInfo& info, int group, int n)
{
    const uint64_t slice = CSampleMemoryAllocator::SliceFrames(uint64_t(SlotBeatQuarters(info, group, n)));
    const uint64_t block = CSampleMemoryAllocator::BLOCK_BYTES / 4;
    return slice < block ? slice : block;
}

char CSampleFileXML::Label() const
{
    const int n = m_nSlotIndex >= 0 ? m_nSlotIndex : m_cInfo.m_wID;
    return static_cast<char>('A' + (n % CProgramFile::NUM_LOOPS));
}

bool CSampleFileXML::CheckCapacity() const
{
    const int group = m_nSlotIndex >= 0 ? m_nSlotGroup : m_cInfo.m_wLoopGroup;
    const int n = m_nSlotIndex >= 0 ? m_nSlotIndex : m_cInfo.m_wID;
    const uint64_t capacity = CapacityFrames(m_cInfo, group, n);
    if (m_cInfo.m_dwSampleLength > capacity) {
        return PlistDict::Refuse("Error: loop %c holds %u frames; its memory takes %llu", Label(),
                                 unsigned(m_cInfo.m_dwSampleLength), static_cast<unsigned long long>(capacity));
    }
    return true;
}

bool CSampleFileXML::Encode(xmlNode* dict) const
{
    const bool hasSamples = m_cInfo.m_ucEmpty == 0;
    if (hasSamples) {
        if (!CheckCapacity()) {
            return false;
        }
        if (m_pSampleData == nullptr && m_cInfo.m_dwSampleLength != 0) {
            return PlistDict::Refuse("Error: loop %c has no sample data", Label());
        }
    }
    const PlistDict out(dict);
    CSampleInfoXML info;
    info.Assign(m_cInfo);
    info.Encode(out.Put("Info", "dict"));

    xmlNode* data = out.Put("SampleData", "data");
    if (hasSamples) {
        // Encoded straight into the buffer the document keeps: the text of
        // a full loop runs to millions of characters.
        const int bytes = static_cast<int>(m_cInfo.m_dwSampleLength * 4);
        // The reader keeps libxml2's limit on one text node (it guards
        // against runaway documents), so a longer loop would be saved into
        // a file nobody can load.
        if (base64_encoded_length(bytes) >= XML_MAX_TEXT_LENGTH) {
            return PlistDict::Refuse("Error: loop %c is too long for a program file", Label());
        }
        auto* text = static_cast<char*>(xmlMalloc(static_cast<size_t>(base64_encoded_length(bytes)) + 1));
        if (text == nullptr) {
            return PlistDict::Refuse("Error: loop %c: out of memory", Label());
        }
        const int length = base64_encode(text, reinterpret_cast<const unsigned char*>(m_pSampleData), bytes);
        text[length] = '\0';
        PlistDict::AdoptText(data, text);
    }
    out.PutInteger("NextSector", m_wNextSector);
    out.PutInteger("NextOffset", m_nNextOffset);
    out.PutInteger("SectorOffset", m_nSectorOffset);
    out.PutInteger("LengthRemaining", m_nLengthRemaining);
    out.PutInteger("FoundSectors", m_nFoundSectors);
    return true;
}

bool CSampleFileXML::Decode(xmlXPathContext* context)
{
    xmlNode* const dict = context->node;
    const PlistDict in(dict);
    xmlNode* infoDict = nullptr;
    if (!in.Find("Info", infoDict)) {
        return false;
    }
    CSampleInfoXML info(&m_cInfo);
    context->node = infoDict;
    const bool infoRead = info.Decode(context);
    context->node = dict;
    if (!infoRead) {
        return false;
    }

    xmlNode* data = nullptr;
    int64_t placement[5];
    const char* const keys[5] = {"NextSector", "NextOffset", "SectorOffset", "LengthRemaining", "FoundSectors"};
    if (!in.Find("SampleData", data)) {
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        if (!in.GetInteger(keys[i], placement[i])) {
            return false;
        }
    }
    m_wNextSector = uint16_t(placement[0]);
    m_nNextOffset = int32_t(placement[1]);
    m_nSectorOffset = int32_t(placement[2]);
    m_nLengthRemaining = int32_t(placement[3]);
    m_nFoundSectors = int32_t(placement[4]);

    m_pSampleData = nullptr;
    if (m_cInfo.m_ucEmpty == 0 && !DecodeSampleData(data)) {
        return false;
    }
    *m_pTarget = *this;
    return true;
}

bool CSampleFileXML::CheckDecodedLength(int decoded, uint64_t expected) const
{
    if (decoded < 0) {
        return PlistDict::Refuse("Error: loop %c: sample data is not base64", Label());
    }
    if (uint64_t(decoded) != expected) {
        return PlistDict::Refuse("Error: loop %c: sample data of %d bytes; SampleLength %u needs %llu", Label(),
                                 decoded, unsigned(m_cInfo.m_dwSampleLength),
                                 static_cast<unsigned long long>(expected));
    }
    return true;
}

bool CSampleFileXML::DecodeSampleData(xmlNode* data)
{
    if (!CheckCapacity()) {
        return false;
    }
    const uint64_t expected = uint64_t(m_cInfo.m_dwSampleLength) * 4;
    std::string scratch;
    const std::string_view text = PlistDict::TextView(data, scratch);
    // Room for what the text can hold, never less than the loop's frames,
    // so a decode can neither overrun nor leave a loop short.
    const uint64_t room = text.size() / 4 * 3 + 3;
    if (room < expected) {
        return PlistDict::Refuse("Error: loop %c: sample data holds fewer than %u frames", Label(),
                                 unsigned(m_cInfo.m_dwSampleLength));
    }
    if (text.size() > size_t(INT32_MAX)) {
        return PlistDict::Refuse("Error: loop %c: sample data too long", Label());
    }
    if (m_bRecordsOnly) {
        const int length = base64_decoded_length(text.data(), static_cast<int>(text.size()));
        return CheckDecodedLength(length, expected);
    }
    std::unique_ptr<short[]> buffer(new short[(room + 1) / 2]);
    const int decoded =
        base64_decode(reinterpret_cast<unsigned char*>(buffer.get()), text.data(), static_cast<int>(text.size()));
    if (!CheckDecodedLength(decoded, expected)) {
        return false;
    }
    if (expected == 0) {
        return true;
    }
    m_pSampleData = buffer.release();
    return true;
}
