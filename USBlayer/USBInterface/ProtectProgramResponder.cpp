/*
 * Waits for the protect answer, which carries nothing but its id.
 */
#include "ProtectProgramResponder.h"

#include "USBMessageTable.h"

ProtectProgramResponder::ProtectProgramResponder() : Responder(RESP_PROGRAM_PROTECT) {}
