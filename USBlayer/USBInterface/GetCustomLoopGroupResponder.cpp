/*
 * Once init accepts the frame header, reads the custom loop group's six lengths from the unit's
 * answer into the target group.
 */
#include "GetCustomLoopGroupResponder.h"

#include "CustomGroupSerialisable.h"
#include "USBMessageTable.h"

GetCustomLoopGroupResponder::GetCustomLoopGroupResponder(CustomGroupSerialisable* group)
    : Responder(RESP_CUSTOM_GROUP_GET, group)
{}

int GetCustomLoopGroupResponder::respond(const stUSBPacketHeader& header)
{
    const int r = init(header);
    return r < 0 ? r : target->deserialise(payload, len);
}
