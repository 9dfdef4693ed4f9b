/*
 * Once init accepts the frame header, reads the program protect flags from the unit's answer into
 * the target.
 */
#include "GetProgramProtectResponder.h"

#include "ProgramProtectSerialisable.h"
#include "USBMessageTable.h"

GetProgramProtectResponder::GetProgramProtectResponder(ProgramProtectSerialisable* flags)
    : Responder(RESP_GET_ALL_PROGRAM_PROTECT, flags)
{}

int GetProgramProtectResponder::respond(const stUSBPacketHeader& header)
{
    const int r = init(header);
    return r < 0 ? r : target->deserialise(payload, len);
}
