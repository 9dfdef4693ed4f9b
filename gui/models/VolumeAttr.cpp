/*
 * Gives the volume column a number editor limited to -15 through 6.
 */
#include "VolumeAttr.h"

VolumeAttr::VolumeAttr()
{
    SetEditor(new wxGridCellNumberEditor(-15, 6));
}
