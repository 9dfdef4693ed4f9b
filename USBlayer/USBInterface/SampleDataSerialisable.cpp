/*
 * Copies raw sample bytes between a fixed buffer and a frame payload. On reading, it checks the
 * count against the buffer size.
 */
#include "SampleDataSerialisable.h"

#include <cstring>

#include "USBErrors.h"

int SampleDataSerialisable::serialise(unsigned char* dst)
{
    if (m_length > 0) {
        std::memcpy(dst, m_data, static_cast<size_t>(m_length));
    }
    return m_length;
}

int SampleDataSerialisable::deserialise(const unsigned char* src, int len)
{
    // The odd test comes first: 3 bytes are refused as odd even when there is room for them.
    if (len % 2 != 0) {
        return USB_ERROR(ODD_SAMPLE_DATA_LENGTH);
    }
    if (len < 0 || len > m_length) {
        return USB_ERROR(SAMPLE_DATA_OVERFLOW);
    }
    // A shorter even payload fills only the front of the buffer and leaves the rest as it was.
    if (len > 0) {
        std::memcpy(m_data, src, static_cast<size_t>(len));
    }
    return len;
}
