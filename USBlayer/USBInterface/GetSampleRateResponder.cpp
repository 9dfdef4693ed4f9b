/*
 * Once init accepts the header, reads the unit's sample rate from the answer payload into the
 * target.
 */
#include "GetSampleRateResponder.h"

#include "SampleRateSerialisable.h"
#include "USBMessageTable.h"

GetSampleRateResponder::GetSampleRateResponder(SampleRateSerialisable* rate) : Responder(RESP_UNIT_SAMPLE_RATE, rate) {}

int GetSampleRateResponder::respond(const stUSBPacketHeader& header)
{
    const int r = init(header);
    return r < 0 ? r : target->deserialise(payload, len);
}
