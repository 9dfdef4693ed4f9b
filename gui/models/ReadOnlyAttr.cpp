/*
 * Makes every cell with this attribute read-only from construction on.
 */
#include "ReadOnlyAttr.h"

ReadOnlyAttr::ReadOnlyAttr()
{
    SetReadOnly(true);
}
