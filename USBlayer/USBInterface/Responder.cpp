/*
 * Holds the fields of each frame received and gates it. The unit's error frames become errors, and
 * unexpected ids are refused. Counting accepted frames gives the default completion test.
 */
#include "Responder.h"

#include "USBErrors.h"
#include "USBMessageTable.h"

Responder::~Responder() = default;

int Responder::respond(const stUSBPacketHeader& header)
{
    return init(header);
}

bool Responder::expected()
{
    return received == expected_id;
}

bool Responder::complete()
{
    return accepted > 0;
}

int Responder::init(const stUSBPacketHeader& header)
{
    received = header.ID;
    Prog = header.Prog;
    Seq = header.Seq;
    // The length is big-endian: LenHi 1 and LenLo 4 give 260.
    len = header.LenHi * 256 + header.LenLo;
    payload = reinterpret_cast<const unsigned char*>(&header) + sizeof(stUSBPacketHeader);
    // The fields are stored before this test, so an error frame still overwrites received, Prog,
    // Seq and len.
    if (received == RESP_USB_ERROR) {
        return USB_ERROR(USBErrors_set_vtpro_error(reinterpret_cast<const char*>(payload), len));
    }
    if (!expected()) {
        return USB_ERROR(UNEXPECTED_RESPONSE_ID);
    }
    ++accepted;
    return 0;
}
