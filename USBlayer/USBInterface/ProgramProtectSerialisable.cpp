/*
 * Sets each program's protected flag from one bit of the 13-byte bitmap, the low bit first in each
 * byte.
 */
#include "ProgramProtectSerialisable.h"

#include "USBErrors.h"

int ProgramProtectSerialisable::deserialise(const unsigned char* src, int len)
{
    if (len != BITMAP_BYTES) {
        return USB_ERROR(BAD_PAYLOAD_LENGTH);
    }
    for (int i = 0; i < PROGRAMS; ++i) {
        (*m_flags)[i] = (src[i / 8] >> (i % 8)) & 1;
    }
    return BITMAP_BYTES;
}
