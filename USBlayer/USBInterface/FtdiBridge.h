#pragma once

#include "USBBridge.h"

struct ftdi_context;

// The real bridge through libftdi. Sets no baud rate, latency or line
// property of its own: the bridge runs as libftdi's opening leaves it.
class FtdiBridge : public USBBridge {
public:
    FtdiBridge();
    ~FtdiBridge() override;
    FtdiBridge(const FtdiBridge&) = delete;
    FtdiBridge& operator=(const FtdiBridge&) = delete;

    int open() override;
    int close() override;
    int usb_reset() override;
    int purge() override;
    int read(unsigned char* buf, int size) override;
    int write(const unsigned char* buf, int size) override;
    const char* error_text() override;

private:
    ftdi_context* m_context;
};
