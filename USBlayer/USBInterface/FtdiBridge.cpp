/*
 * Drives the real bridge through libftdi, with each call mapping straight onto one libftdi
 * function on a context made at construction. If that context could not be made, every call
 * returns -1 and error_text says why. Otherwise error_text gives libftdi's last error string, or
 * an empty one.
 */
#include "FtdiBridge.h"

#include <ftdi.h>

// ftdi_new gives null when it fails, and every method below checks for that.
FtdiBridge::FtdiBridge() : m_context(ftdi_new()) {}

FtdiBridge::~FtdiBridge()
{
    if (m_context != nullptr) {
        ftdi_free(m_context);  // closes the device when it is still open
    }
}

int FtdiBridge::open()
{
    if (m_context == nullptr) {
        return -1;
    }
    return ftdi_usb_open(m_context, VENDOR_ID, PRODUCT_ID);
}

int FtdiBridge::close()
{
    return m_context != nullptr ? ftdi_usb_close(m_context) : -1;
}

int FtdiBridge::usb_reset()
{
    return m_context != nullptr ? ftdi_usb_reset(m_context) : -1;
}

int FtdiBridge::purge()
{
    return m_context != nullptr ? ftdi_usb_purge_buffers(m_context) : -1;
}

int FtdiBridge::read(unsigned char* buf, int size)
{
    return m_context != nullptr ? ftdi_read_data(m_context, buf, size) : -1;
}

int FtdiBridge::write(const unsigned char* buf, int size)
{
    // libftdi 0.20 takes a non-const buffer but only reads it.
    return m_context != nullptr ? ftdi_write_data(m_context, const_cast<unsigned char*>(buf), size) : -1;
}

const char* FtdiBridge::error_text()
{
    if (m_context == nullptr) {
        return "libftdi context could not be created";
    }
    const char* text = ftdi_get_error_string(m_context);
    return text != nullptr ? text : "";
}
