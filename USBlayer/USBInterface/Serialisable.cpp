/*
 * Defines the shared empty payload and the base behaviour, which writes nothing, reads nothing and
 * reports 0 percent.
 */
#include "Serialisable.h"

#include "NullSerialisable.h"

NullSerialisable Serialisable::Null;

Serialisable::~Serialisable() = default;

int Serialisable::serialise(unsigned char*)
{
    return 0;
}

int Serialisable::deserialise(const unsigned char*, int)
{
    return 0;
}

int Serialisable::progress() const
{
    return 0;
}
