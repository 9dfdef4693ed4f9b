/*
 * Follows the unit's percent while it erases one program.
 */
#include "EraseProgramResponder.h"

#include "USBMessageTable.h"

EraseProgramResponder::EraseProgramResponder() : PercentResponder(RESP_ERASE_PROGRAM) {}
