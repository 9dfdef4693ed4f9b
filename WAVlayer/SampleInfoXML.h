#pragma once

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <string>

#include "CSampleInfo.h"

// Writes and reads one loop's parameters as a property-list dictionary.
// Everything passes through CSampleInfo's assignment, so its version rules
// hold for what is written and read.
class CSampleInfoXML : private CSampleInfo {
public:
    // A name in a file must leave room for the field's terminator.
    static const size_t MAX_NAME_BYTES = NAME_LENGTH - 1;

    // target receives what Decode reads; null for encoding.
    explicit CSampleInfoXML(CSampleInfo* target = nullptr);
    virtual ~CSampleInfoXML();

    // The record Encode writes.
    void Assign(const CSampleInfo& info);
    // Appends the parameter pairs to the "dict" element; refuses, with the
    // reader's message, a record the reader would refuse.
    bool Encode(xmlNode* dict) const;
    // Reads the pairs of the context's current dictionary and assigns them
    // to the target. A missing pair, a loop group above 2, a loop index
    // above 5 or a name of 100 bytes or more is refused with a message, and
    // the target is left as it was.
    bool Decode(xmlXPathContext* context);

    // The name as it can be stored: up to the first NUL or MAX_NAME_BYTES,
    // cut before a partial character, with bytes XML cannot carry (broken
    // UTF-8, control characters) replaced by "?".
    static std::string StorableName(const char* field, size_t size);

private:
    // The reader's and the writer's common test: loop group and index.
    bool Check() const;
    bool DecodeConfig(xmlXPathContext* context);

    CSampleInfo* m_pTarget;
};
