/*
 * Reads the four-byte rate answer into the caller's float, leaving the float untouched on refusal.
 */
#include "SampleRateSerialisable.h"

#include <cstdint>
#include <cstring>

#include "LittleEndian.h"
#include "USBErrors.h"

int SampleRateSerialisable::deserialise(const unsigned char* src, int len)
{
    if (len != 4 || m_rate == nullptr) {
        return USB_ERROR(BAD_PAYLOAD_LENGTH);
    }
    // memcpy moves the bit pattern into the float without reinterpreting a pointer.
    const uint32_t bits = ReadLE32(src);
    static_assert(sizeof(float) == sizeof bits, "the rate is a 32-bit float");
    std::memcpy(m_rate, &bits, sizeof bits);
    return len;
}
