/*
 * Takes in a program read as one records frame followed by data packets, hands each of them to the
 * program serialisable, and publishes its progress.
 */
#include "GetProgramResponder.h"

#include "ProgramFileSerialisable.h"
#include "USBDelegate.h"
#include "USBErrors.h"
#include "USBMessageTable.h"

GetProgramResponder::GetProgramResponder(ProgramFileSerialisable* program)
    : Responder(RESP_GET_SINGLE_PROGRAM, program), m_program(program)
{}

bool GetProgramResponder::expected()
{
    // Data packets carry their own ID, so that ID is accepted alongside the answer's ID.
    return received == expected_id || received == DATA_PACKET;
}

int GetProgramResponder::respond(const stUSBPacketHeader& header)
{
    const int r = init(header);
    if (r < 0) {
        return r;
    }
    // Records come once and before any data.
    const bool is_data = received == DATA_PACKET;
    if (is_data != m_program->records_done()) {
        return USB_ERROR(UNEXPECTED_RESPONSE_ID);
    }
    if (!is_data) {
        return m_program->deserialise(payload, len);
    }
    // A cancel is checked before each data packet, but not before the records.
    if (USBDelegate::abort) {
        return USB_ERROR(GET_PROGRAM_CANCELLED);
    }
    // The frame's Seq goes to the program before the packet's bytes are read.
    m_program->packet_counter(Seq);
    const int used = m_program->deserialise(payload, len);
    USBDelegate::progress = m_program->progress();
    return used;
}

bool GetProgramResponder::complete()
{
    return m_program->records_done() && m_program->data_done();
}
