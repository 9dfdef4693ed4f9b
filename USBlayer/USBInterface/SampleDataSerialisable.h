#pragma once

#include "Serialisable.h"

// Raw sample bytes of a data packet, written from or read into length bytes
// at data.
class SampleDataSerialisable : public Serialisable {
public:
    SampleDataSerialisable(unsigned char* data, int length) : m_data(data), m_length(length) {}
    int serialise(unsigned char* dst) override;
    // Refuses an odd count, and more bytes than there is room for.
    int deserialise(const unsigned char* src, int len) override;

private:
    unsigned char* m_data;
    int m_length;
};
