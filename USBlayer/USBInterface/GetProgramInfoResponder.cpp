/*
 * Reads the masked loops' records from a single answer into the program, and counts as complete as
 * soon as those records are read.
 */
#include "GetProgramInfoResponder.h"

#include "ProgramFileSerialisable.h"
#include "USBErrors.h"
#include "USBMessageTable.h"

GetProgramInfoResponder::GetProgramInfoResponder(ProgramFileSerialisable* program)
    : Responder(RESP_SINGLE_PROGRAM_INFO, program), m_program(program)
{}

int GetProgramInfoResponder::respond(const stUSBPacketHeader& header)
{
    const int r = init(header);
    if (r < 0) {
        return r;
    }
    // Any frame that arrives after the records is refused rather than read as more records.
    if (m_program->records_done()) {
        return USB_ERROR(UNEXPECTED_RESPONSE_ID);
    }
    return m_program->deserialise(payload, len);
}

bool GetProgramInfoResponder::complete()
{
    return m_program->records_done();
}
