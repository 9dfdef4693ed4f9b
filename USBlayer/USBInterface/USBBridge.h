#pragma once

// What the link needs of the USB-serial bridge to the unit. Results follow
// libftdi: 0 or a count on success, a negative value on failure, with
// error_text() telling why.
class USBBridge {
public:
    static constexpr int VENDOR_ID = 0x0403;
    static constexpr int PRODUCT_ID = 0x6001;

    virtual ~USBBridge();

    // Opens the first bridge with VENDOR_ID and PRODUCT_ID.
    virtual int open() = 0;
    virtual int close() = 0;
    virtual int usb_reset() = 0;
    // Empties the bridge's receive and transmit buffers.
    virtual int purge() = 0;
    // Whatever the bridge holds, at most size bytes; 0 when it holds nothing.
    virtual int read(unsigned char* buf, int size) = 0;
    // All size bytes, or a negative value.
    virtual int write(const unsigned char* buf, int size) = 0;
    virtual const char* error_text() = 0;
};
