/*
 * Follows the unit's percent while it erases one loop.
 */
#include "EraseSampleResponder.h"

#include "USBMessageTable.h"

EraseSampleResponder::EraseSampleResponder() : PercentResponder(RESP_ERASE_SAMPLE) {}
