/*
 * Checks the answer to a loop record write, then gives its payload to the target.
 */
#include "SetSampleInfoResponder.h"

#include "Serialisable.h"
#include "USBMessageTable.h"

SetSampleInfoResponder::SetSampleInfoResponder(Serialisable* target) : Responder(RESP_PUT_SINGLE_SAMPLE_INFO, target) {}

int SetSampleInfoResponder::respond(const stUSBPacketHeader& header)
{
    const int r = init(header);
    // SetSampleInfo's target overrides only serialise, so this reads nothing and returns 0.
    return r < 0 ? r : target->deserialise(payload, len);
}
