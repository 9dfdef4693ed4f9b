/*
 * Moves the custom group's lengths to and from the wire as one byte each: serialise reads them
 * from the send group, and deserialise writes them into the fill group.
 */
#include "CustomGroupSerialisable.h"

#include "USBErrors.h"

int CustomGroupSerialisable::serialise(unsigned char* dst)
{
    for (int n = 0; n < BYTES; ++n) {
        dst[n] = static_cast<unsigned char>(m_send->lengths[n] & 0xFF);
    }
    return BYTES;
}

int CustomGroupSerialisable::deserialise(const unsigned char* src, int len)
{
    if (len != BYTES) {
        return USB_ERROR(BAD_PAYLOAD_LENGTH);
    }
    for (int n = 0; n < BYTES; ++n) {
        m_fill->lengths[n] = src[n];
    }
    return BYTES;
}
