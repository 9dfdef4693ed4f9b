/*
 * Stores the flash usage percent from the frame's Prog field in the caller's integer; a refused
 * header leaves that integer untouched.
 */
#include "GetFlashUsageResponder.h"

#include "USBMessageTable.h"

GetFlashUsageResponder::GetFlashUsageResponder(int* percent) : Responder(RESP_FLASH_USAGE_PERCENT), m_percent(percent)
{}

int GetFlashUsageResponder::respond(const stUSBPacketHeader& header)
{
    const int r = init(header);
    if (r < 0) {
        return r;
    }
    *m_percent = Prog;
    return 0;
}
