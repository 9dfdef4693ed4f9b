#include "SampleInfoSerialisable.h"

#include "CSampleInfo.h"

int SampleInfoSerialisable::serialise(unsigned char* dst)
{
    return m_info->Serialise(dst);
}
