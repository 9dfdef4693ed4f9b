#pragma once

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cstdint>

#include "CSampleFile.h"

// Writes and reads one loop, its parameters and its sample data, as a
// property-list dictionary.
class CSampleFileXML : private CSampleFile {
public:
    // target receives what Decode reads; null for encoding.
    explicit CSampleFileXML(CSampleFile* target = nullptr);
    virtual ~CSampleFileXML();

    // The loop Encode writes.
    void Assign(const CSampleFile& loop);
    // Places the loop in a program: its capacity is then the slice that
    // loop index n of a program in the loop group gets. A loop on its own
    // is measured by its own loop group and index.
    void SetSlot(int group, int n);
    // Records only: the sample data is checked as Decode would check it,
    // but not decoded, and the loop gets no buffer.
    void SetRecordsOnly(bool recordsOnly) { m_bRecordsOnly = recordsOnly; }

    // Appends the loop's pairs to the "dict" element. Refuses, with a
    // message, a loop with samples that has no data or more frames than
    // its capacity, since no reader could take it back.
    bool Encode(xmlNode* dict) const;
    // Reads the pairs of the context's current dictionary. A loop with
    // samples gets a new buffer (array of short) that holds its frames.
    // Refused with a message, the target left as it was: a missing pair,
    // a bad parameter, more frames than the capacity, base64 text with a
    // character outside the alphabet, and data that does not decode to
    // SampleLength x 4 bytes.
    bool Decode(xmlXPathContext* context);

    // Beat quarters of the loop's slice, and the frames it holds (never
    // more than the whole sample block).
    static int32_t SlotBeatQuarters(const CSampleInfo& info, int group, int n);
    static uint64_t CapacityFrames(const CSampleInfo& info, int group, int n);

private:
    bool DecodeSampleData(xmlNode* data);
    bool CheckDecodedLength(int decoded, uint64_t expected) const;
    bool CheckCapacity() const;
    bool RefuseMissingData() const;
    // Frames of the buffer Decode gives the loop.
    uint64_t BufferFrames() const;
    char Label() const;

    CSampleFile* m_pTarget;
    int m_nSlotGroup;
    int m_nSlotIndex;
    bool m_bRecordsOnly = false;
};
