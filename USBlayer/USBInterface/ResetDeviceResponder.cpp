/*
 * Reads the firmware version from the reset answer's header fields and passes the identification
 * text to its reader.
 */
#include "ResetDeviceResponder.h"

#include "ResetDeviceSerialisable.h"
#include "USBMessageTable.h"

ResetDeviceResponder::ResetDeviceResponder(int* major, int* minor, ResetDeviceSerialisable* text)
    : Responder(RESP_USB_RESET, text), m_major(major), m_minor(minor)
{}

int ResetDeviceResponder::respond(const stUSBPacketHeader& header)
{
    const int r = init(header);
    if (r < 0) {
        return r;
    }
    *m_major = Prog == 0 ? 100 : Prog;
    *m_minor = Seq;
    // The result is whatever the text reader returns, which is the payload length when the read
    // succeeds.
    return target->deserialise(payload, len);
}
