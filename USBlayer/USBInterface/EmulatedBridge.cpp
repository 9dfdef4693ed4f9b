/*
 * Passes link traffic to an emulated unit held in memory, stamping each read and write with the
 * link clock's milliseconds. The open flag is the only state: while it is clear, every call except
 * open, close and error_text fails with -1 and records a fixed error text.
 */
#include "EmulatedBridge.h"

#include "EmulatedUnit.h"
#include "USBClock.h"

EmulatedBridge::EmulatedBridge(std::shared_ptr<EmulatedUnit> unit, std::shared_ptr<USBClock> clock)
    : m_unit(std::move(unit)), m_clock(std::move(clock))
{}

EmulatedBridge::~EmulatedBridge() = default;

int EmulatedBridge::refuse_closed()
{
    m_error = "USB device unavailable";
    return -1;
}

int EmulatedBridge::open()
{
    m_open = true;
    return 0;
}

int EmulatedBridge::close()
{
    m_open = false;
    return 0;
}

int EmulatedBridge::usb_reset()
{
    if (!m_open) {
        return refuse_closed();
    }
    m_unit->bridge_reset();
    return 0;
}

// Resets the unit just as usb_reset does.
int EmulatedBridge::purge()
{
    if (!m_open) {
        return refuse_closed();
    }
    m_unit->bridge_reset();
    return 0;
}

int EmulatedBridge::read(unsigned char* buf, int size)
{
    if (!m_open) {
        return refuse_closed();
    }
    if (size <= 0) {
        return 0;
    }
    return static_cast<int>(m_unit->transmit(buf, static_cast<size_t>(size), m_clock->now_ms()));
}

int EmulatedBridge::write(const unsigned char* buf, int size)
{
    if (!m_open) {
        return refuse_closed();
    }
    if (size > 0) {
        m_unit->receive(buf, static_cast<size_t>(size), m_clock->now_ms());
    }
    // Reports the whole size as taken; a size of zero or less is returned unchanged and never
    // reaches the unit.
    return size;
}

const char* EmulatedBridge::error_text()
{
    return m_error;
}
