#pragma once

#include "Serialisable.h"

// Reads the unit's sample rate: four bytes, a little-endian IEEE-754 float.
class SampleRateSerialisable : public Serialisable {
public:
    explicit SampleRateSerialisable(float* rate) : m_rate(rate) {}
    // Anything but exactly four bytes is refused and leaves the rate alone.
    int deserialise(const unsigned char* src, int len) override;

private:
    float* m_rate;
};
