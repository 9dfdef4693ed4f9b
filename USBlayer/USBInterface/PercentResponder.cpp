/*
 * Records the percent from each accepted frame's Prog and publishes it; starting at -1 keeps the
 * exchange incomplete until the first frame arrives.
 */
#include "PercentResponder.h"

#include "USBDelegate.h"

PercentResponder::PercentResponder(int expected) : Responder(expected) {}

int PercentResponder::respond(const stUSBPacketHeader& header)
{
    const int r = init(header);
    if (r < 0) {
        return r;
    }
    m_percent = Prog;
    USBDelegate::progress = Prog;
    return 0;
}

bool PercentResponder::complete()
{
    return m_percent >= 100;
}
