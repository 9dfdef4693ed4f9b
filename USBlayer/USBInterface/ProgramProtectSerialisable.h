#pragma once

#include "CProgramFile.h"
#include "Serialisable.h"

// Reads the protection bitmap: program i is protected when bit (i mod 8) of
// byte (i / 8) is set.
class ProgramProtectSerialisable : public Serialisable {
public:
    static constexpr int PROGRAMS = CProgramFile::NUM_PROGRAMS;
    static constexpr int BITMAP_BYTES = 13;

    explicit ProgramProtectSerialisable(bool (*flags)[PROGRAMS]) : m_flags(flags) {}
    // A bitmap shorter than 13 bytes is refused and changes no flag.
    int deserialise(const unsigned char* src, int len) override;

private:
    bool (*m_flags)[PROGRAMS];
};
