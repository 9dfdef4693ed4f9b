/*
 * Drives a program write. The unit's percent reports update the shared progress, and each data
 * request or final answer sends the next packet through the transfer.
 */
#include "SendProgramResponder.h"

#include "ProgramFileSerialisable.h"
#include "USBDelegate.h"
#include "USBMessageTable.h"

SendProgramResponder::SendProgramResponder(ProgramFileSerialisable* program)
    : Responder(RESP_PUT_SINGLE_PROGRAM, program), m_program(program)
{}

bool SendProgramResponder::expected()
{
    // Data packet requests are accepted along with the program answer itself.
    return received == expected_id || received == RESP_DATA_PACKET;
}

int SendProgramResponder::respond(const stUSBPacketHeader& header)
{
    const int r = init(header);
    if (r < 0) {
        return r;
    }
    // A program answer with Prog below 100 is only a progress report, and nothing is sent for it.
    if (received == RESP_PUT_SINGLE_PROGRAM && Prog < 100) {
        USBDelegate::progress = Prog;
        return 0;
    }
    // The request and its records left through encode before transact began. From here on,
    // serialise sends a data packet through the link itself, so no destination buffer is given.
    const int sent = m_program->serialise(nullptr);
    if (sent < 0) {
        return sent;
    }
    // Asked for data with none left: the unit has taken the whole program.
    if (sent == 0) {
        m_finished = true;
    }
    // The transfer's own percent maps onto 50 to 100: at 40 percent done, progress reads 70.
    USBDelegate::progress = 50 + m_program->progress() / 2;
    return 0;
}

bool SendProgramResponder::complete()
{
    return m_finished;
}
