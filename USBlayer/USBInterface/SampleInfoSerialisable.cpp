#include "SampleInfoSerialisable.h"

#include "CSampleInfo.h"
#include "USBErrors.h"

int SampleInfoSerialisable::serialise(unsigned char* dst)
{
    // The unit would store it, and the program list would no longer read.
    if (!m_info->IsListable()) {
        return USB_ERROR(BAD_RECORD);
    }
    return m_info->Serialise(dst);
}
