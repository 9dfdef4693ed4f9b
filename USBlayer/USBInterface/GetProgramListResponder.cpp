/*
 * Hands each list frame's Prog to the list before reading that frame's programs, then publishes
 * the list's progress for pollers. The exchange is complete when the list says so.
 */
#include "GetProgramListResponder.h"

#include "ProgramListSerialisable.h"
#include "USBDelegate.h"
#include "USBMessageTable.h"

GetProgramListResponder::GetProgramListResponder(ProgramListSerialisable* list)
    : Responder(RESP_FULL_PROGRAM_INFO_LIST, list), m_list(list)
{}

int GetProgramListResponder::respond(const stUSBPacketHeader& header)
{
    const int r = init(header);
    if (r < 0) {
        return r;
    }
    m_list->announce(Prog);
    const int used = m_list->deserialise(payload, len);
    USBDelegate::progress = m_list->progress();
    return used;
}

bool GetProgramListResponder::complete()
{
    return m_list->complete();
}
