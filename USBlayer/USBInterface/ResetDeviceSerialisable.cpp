/*
 * Copies the identification text into the caller's 100-byte buffer and always terminates it.
 */
#include "ResetDeviceSerialisable.h"

#include <algorithm>
#include <cstring>

int ResetDeviceSerialisable::deserialise(const unsigned char* src, int len)
{
    if (m_text != nullptr) {
        // A 150-byte text keeps 99 bytes plus the terminator, and a negative length keeps none.
        // The whole len is still reported as used.
        const int kept = std::clamp(len, 0, TEXT_SIZE - 1);
        if (kept > 0) {
            std::memcpy(m_text, src, static_cast<size_t>(kept));
        }
        m_text[kept] = '\0';
    }
    return len;
}
