/*
 * Writes the stored value as a one-byte payload and reports one byte.
 */
#include "ByteSerialisable.h"

int ByteSerialisable::serialise(unsigned char* dst)
{
    dst[0] = m_value;
    return 1;
}
