#pragma once

#include <memory>

#include "USBBridge.h"

class EmulatedUnit;
class USBClock;

// Stands in for the real bridge: hands the link's bytes to the emulated unit
// and the unit's bytes back, telling the unit the link clock's time.
class EmulatedBridge : public USBBridge {
public:
    EmulatedBridge(std::shared_ptr<EmulatedUnit> unit, std::shared_ptr<USBClock> clock);
    ~EmulatedBridge() override;

    int open() override;
    int close() override;
    int usb_reset() override;
    int purge() override;
    int read(unsigned char* buf, int size) override;
    int write(const unsigned char* buf, int size) override;
    const char* error_text() override;

    EmulatedUnit& unit() { return *m_unit; }

private:
    int refuse_closed();

    std::shared_ptr<EmulatedUnit> m_unit;
    std::shared_ptr<USBClock> m_clock;
    bool m_open = false;
    const char* m_error = "";
};
