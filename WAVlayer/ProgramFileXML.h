#pragma once

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include "CProgramFile.h"

// Writes and reads a whole program, six loops with their sample data, as a
// property-list dictionary.
class CProgramFileXML : private CProgramFile {
public:
    // target receives what Decode reads; null for encoding.
    explicit CProgramFileXML(CProgramFile* target = nullptr);
    virtual ~CProgramFileXML();

    // The program Encode writes.
    void Assign(const CProgramFile& program);
    // Appends the program's pairs to the "dict" element; false, with a
    // message, when a loop cannot be written (see CSampleFileXML).
    bool Encode(xmlNode* dict) const;
    // Reads the pairs of the context's current dictionary. Each loop with
    // samples gets a buffer of its own; gathering them into one block is
    // the caller's step. On a refusal (a missing pair, a short array, a
    // loop group above 2, custom lengths or loops that do not fit the
    // sample block, a loop refused by CSampleFileXML) the message is in
    // the last-error text, every buffer read so far is freed and the
    // target is left as it was.
    bool Decode(xmlXPathContext* context);
    // Records only: the loops' sample data is checked but not decoded.
    void SetRecordsOnly(bool recordsOnly) { m_bRecordsOnly = recordsOnly; }

    // Whether six loops of these lengths in beat quarters fit one block.
    static bool FitsBlock(const int64_t beatQuarters[NUM_LOOPS]);

private:
    bool DecodeHeader(const class PlistDict& in);
    bool DecodeLoops(xmlXPathContext* context);
    // The tests the reader and the writer share, each refusing with its
    // message: loop group, program number and custom lengths; the loops'
    // lengths in the block; the custom group against the loops' slices.
    bool CheckHeader() const;
    bool CheckLoopsFit() const;
    bool CheckCustomGroupMatches() const;
    void ReconcileEmptyFlags();
    void FreeLoopBuffers();

    CProgramFile* m_pTarget;
    bool m_bRecordsOnly = false;
};
