/*
 * Converts one loop between its record with sample buffer and a plist dictionary, working on its
 * own copy of the loop (the private base). Encode writes the "Info" record through CSampleInfoXML,
 * the sample bytes as base64 "SampleData" and five placement integers. Decode fills the copy in
 * that order and copies it over the target only once every check has passed. SetSlot, when called,
 * decides which slice bounds the loop's frames and that the buffer holds just the samples; without
 * it the record's own loop group and ID decide, and records-only mode runs the checks but
 * allocates nothing.
 */
#include "SampleFileXML.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include <libxml/parserInternals.h>

#include "CProgramFile.h"
#include "CSampleMemoryAllocator.h"
#include "PlistDict.h"
#include "SampleInfoXML.h"
#include "ZantWAVState.h"
#include "base64.h"

// A slot index of -1 means no program slot until SetSlot is called.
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
        // The slice comes from the record's own custom lengths, not from the program's custom
        // group.
        custom[i] = info.m_wCustomLengths[i];
    }
    return CProgramFile::LoopLengthFor(group, n, custom);
}

uint64_t CSampleFileXML::CapacityFrames(const CSampleInfo& info, int group, int n)
{
    const uint64_t slice = CSampleMemoryAllocator::SliceFrames(uint64_t(SlotBeatQuarters(info, group, n)));
    // A frame is four bytes (two 16-bit samples), so this is the whole block in frames; capacity
    // is the smaller of slice and block.
    const uint64_t block = CSampleMemoryAllocator::BLOCK_BYTES / 4;
    return slice < block ? slice : block;
}

char CSampleFileXML::Label() const
{
    const int n = m_nSlotIndex >= 0 ? m_nSlotIndex : m_cInfo.m_wID;
    // The modulo keeps the letter within A to F for any index.
    return static_cast<char>('A' + (n % CProgramFile::NUM_LOOPS));
}

bool CSampleFileXML::CheckCapacity() const
{
    // The program slot when one is set, otherwise the record's own group and ID, the same choice
    // BufferFrames makes.
    const int group = m_nSlotIndex >= 0 ? m_nSlotGroup : m_cInfo.m_wLoopGroup;
    const int n = m_nSlotIndex >= 0 ? m_nSlotIndex : m_cInfo.m_wID;
    const uint64_t capacity = CapacityFrames(m_cInfo, group, n);
    if (m_cInfo.m_dwSampleLength > capacity) {
        return ZantWAVRefuse("Error: loop %c holds %u frames; its memory takes %llu", Label(),
                             unsigned(m_cInfo.m_dwSampleLength), static_cast<unsigned long long>(capacity));
    }
    return true;
}

bool CSampleFileXML::RefuseMissingData() const
{
    return ZantWAVRefuse("Error: loop %c claims %u frames but holds no sample data", Label(),
                         unsigned(m_cInfo.m_dwSampleLength));
}

bool CSampleFileXML::Encode(xmlNode* dict) const
{
    const PlistDict out(dict);
    CSampleInfoXML info;
    info.Assign(m_cInfo);
    // The record's own checks come first: the capacity test looks its slot
    // up by the loop's group and index. Whatever Empty says, the reader
    // bounds SampleLength by the memory.
    if (!info.Encode(out.Put("Info", "dict")) || !CheckCapacity()) {
        return false;
    }
    // Empty equal to 0 means the loop has samples.
    const bool hasSamples = m_cInfo.m_ucEmpty == 0;
    // A loop with samples but SampleLength 0 needs no buffer and is written with empty data.
    if (hasSamples && m_pSampleData == nullptr && m_cInfo.m_dwSampleLength != 0) {
        return RefuseMissingData();
    }

    // The SampleData pair is written even for an empty loop, since the reader's Find refuses a
    // dictionary without it.
    xmlNode* data = out.Put("SampleData", "data");
    if (hasSamples) {
        // Encoded straight into the buffer the document keeps: the text of
        // a full loop runs to millions of characters.
        const int bytes = static_cast<int>(m_cInfo.m_dwSampleLength * 4);
        // The reader keeps libxml2's limit on one text node (it guards
        // against runaway documents), so a longer loop would be saved into
        // a file nobody can load.
        if (base64_encoded_length(bytes) >= XML_MAX_TEXT_LENGTH) {
            return ZantWAVRefuse("Error: loop %c is too long for a program file", Label());
        }
        // One byte more for the terminator set below.
        auto* text = static_cast<char*>(xmlMalloc(static_cast<size_t>(base64_encoded_length(bytes)) + 1));
        if (text == nullptr) {
            return ZantWAVRefuse("Error: loop %c: out of memory", Label());
        }
        const int length = base64_encode(text, reinterpret_cast<const unsigned char*>(m_pSampleData), bytes);
        text[length] = '\0';
        // From here the node owns text and frees it with the document.
        PlistDict::AdoptText(data, text);
    }
    // Written after the data; the reader finds each pair by key, so their order does not matter to
    // it.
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
    // The context is pointed at the nested dictionary for the record's decoder and restored before
    // the result is tested, so the caller gets its context back on either path.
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
    // Each placement value is cut to its field's width.
    m_wNextSector = uint16_t(placement[0]);
    m_nNextOffset = int32_t(placement[1]);
    m_nSectorOffset = int32_t(placement[2]);
    m_nLengthRemaining = int32_t(placement[3]);
    m_nFoundSectors = int32_t(placement[4]);

    // Cleared first so a loop that gets no buffer (empty, no frames, or records only) reaches the
    // target with a null pointer rather than whatever the copy held.
    m_pSampleData = nullptr;
    // Capacity is tested from the record alone, before the base64 text is read or measured.
    if (!CheckCapacity() || !DecodeSampleData(data)) {
        return false;
    }
    *m_pTarget = *this;
    return true;
}

bool CSampleFileXML::CheckDecodedLength(int decoded, uint64_t expected) const
{
    // A negative length from the decoder marks text with a character outside the base64 alphabet.
    if (decoded < 0) {
        return ZantWAVRefuse("Error: loop %c: sample data is not base64", Label());
    }
    // Tested before the size match, so absent data is reported as missing rather than as a wrong
    // size.
    if (decoded == 0 && expected != 0) {
        return RefuseMissingData();
    }
    // Example: SampleLength 1000 needs 4000 bytes; text that decodes to 3996 bytes is refused.
    if (uint64_t(decoded) != expected) {
        return ZantWAVRefuse("Error: loop %c: sample data of %d bytes; SampleLength %u needs %llu", Label(), decoded,
                             unsigned(m_cInfo.m_dwSampleLength), static_cast<unsigned long long>(expected));
    }
    return true;
}

uint64_t CSampleFileXML::BufferFrames() const
{
    if (m_nSlotIndex >= 0) {
        // In a program the loop's samples move into its slice at once.
        return m_cInfo.m_ucEmpty == 0 ? m_cInfo.m_dwSampleLength : 0;
    }
    // A loop on its own keeps the memory its BufferLength claims, as far as
    // its capacity allows, and always room for its samples.
    const uint64_t capacity = CapacityFrames(m_cInfo, m_cInfo.m_wLoopGroup, m_cInfo.m_wID);
    // Example: BufferLength 10000, capacity 8000 and 3000 samples give 8000 frames; BufferLength 0
    // with the same samples gives 3000.
    const uint64_t claimed = std::min<uint64_t>(m_cInfo.m_dwBufferLength, capacity);
    const uint64_t held = m_cInfo.m_ucEmpty == 0 ? m_cInfo.m_dwSampleLength : 0;
    return std::max(claimed, held);
}

bool CSampleFileXML::DecodeSampleData(xmlNode* data)
{
    // Four bytes per frame; an empty loop expects none, and its text is not even read.
    const uint64_t expected = m_cInfo.m_ucEmpty == 0 ? uint64_t(m_cInfo.m_dwSampleLength) * 4 : 0;
    std::string scratch;
    const std::string_view text = m_cInfo.m_ucEmpty == 0 ? PlistDict::TextView(data, scratch) : std::string_view();
    // The decoder takes an int length, so longer text is refused before the cast.
    if (text.size() > size_t(INT32_MAX)) {
        return ZantWAVRefuse("Error: loop %c: sample data too long", Label());
    }
    // Measured before anything is allocated or written: the buffer is sized
    // from the loop, never from the text.
    const int length = text.empty() ? 0 : base64_decoded_length(text.data(), static_cast<int>(text.size()));
    if (!CheckDecodedLength(length, expected)) {
        return false;
    }
    if (m_bRecordsOnly) {
        return true;
    }
    const uint64_t frames = BufferFrames();
    if (frames == 0) {
        return true;
    }
    // Two shorts per frame; nothrow turns a failed allocation into a refusal instead of an
    // exception.
    std::unique_ptr<short[]> buffer(new (std::nothrow) short[frames * 2]);
    if (!buffer) {
        return ZantWAVRefuse("Error: loop %c: out of memory", Label());
    }
    auto* bytes = reinterpret_cast<unsigned char*>(buffer.get());
    // The decoded size equals expected (checked above) and frames is never below the held samples,
    // so the decoded bytes fit the buffer.
    if (expected != 0) {
        base64_decode(bytes, text.data(), static_cast<int>(text.size()));
    }
    // Everything after the samples is zeroed: 8000 frames with 3000 samples clear bytes 12000 to
    // 32000.
    std::fill(bytes + expected, bytes + frames * 4, 0);
    if (m_nSlotIndex < 0) {
        // Only a loop on its own records the buffer it was given; in a program BufferLength keeps
        // the value read.
        m_cInfo.m_dwBufferLength = static_cast<uint32_t>(frames);
    }
    // Ownership passes to the record, and with it to the target when Decode copies the record.
    m_pSampleData = buffer.release();
    return true;
}
