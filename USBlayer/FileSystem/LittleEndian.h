#pragma once

#include <cstdint>

// The unit's and the firmware file's multi-byte values are little-endian
// whatever the host's order: read here, once for the whole library.
inline uint16_t ReadLE16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t ReadLE32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
