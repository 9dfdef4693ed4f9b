/*
 * Follows the unit's percent while it erases every program.
 */
#include "EraseAllProgramsResponder.h"

#include "USBMessageTable.h"

EraseAllProgramsResponder::EraseAllProgramsResponder() : PercentResponder(RESP_ERASE_ALL) {}
