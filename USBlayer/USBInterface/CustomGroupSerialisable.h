#pragma once

#include "CProgramFile.h"
#include "Serialisable.h"
#include "stCustomGroup.h"

// The custom loop group on the wire: six lengths of one byte each.
class CustomGroupSerialisable : public Serialisable {
public:
    static constexpr int BYTES = CProgramFile::NUM_LOOPS;

    CustomGroupSerialisable(stCustomGroup* fill, const stCustomGroup* send) : m_fill(fill), m_send(send) {}
    // Only the low byte of each length goes out.
    int serialise(unsigned char* dst) override;
    // Fewer than six bytes are refused and change nothing.
    int deserialise(const unsigned char* src, int len) override;

private:
    stCustomGroup* m_fill;
    const stCustomGroup* m_send;
};
