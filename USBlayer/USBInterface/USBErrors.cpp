/*
 * Keeps the library's last error as a code and a text pointer, both atomic so another thread can
 * read them while a call runs. A code's text comes from the name table, from the unit's or the
 * driver's stored text, or from its decimal digits. The unit, driver and digit texts are copied
 * into fixed rings of slots, so a pointer already handed out keeps pointing at a text.
 * USBErrors_set_vtpro_error and USBErrors_set_ftdi_error only store a text and return their code;
 * that text becomes the last error's text once the returned code is passed to USBErrors_set_error.
 */
#include "USBErrors.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "USBDebug.h"

namespace {

struct NamedCode {
    int code;
    const char* name;
};

// Stringises the enumerator, so each entry's name is its spelling in the enum, such as "BAD_ETX".
#define USB_NAMED(code) \
    {                   \
        code, #code     \
    }
// Searched from the top by USBErrors_name. UNIT_ERROR and FTDI_ERROR are left out because their
// text is a stored copy, not a name.
const NamedCode kTable[] = {
    USB_NAMED(FAILED_TO_OPEN_FILE),
    USB_NAMED(FAILED_TO_READ_HEADER),
    USB_NAMED(BAD_HEADER_CHECKSUM),
    USB_NAMED(FAILED_TO_READ_DATA),
    USB_NAMED(BAD_DATA_CHECKSUM),
    USB_NAMED(BAD_DATA_CHECKSUM_RESP),
    USB_NAMED(START_SOFTWARE_LOADER),
    USB_NAMED(START_SOFTWARE_LOADER_RESP),
    USB_NAMED(LOADER_ERASE_FLASH_SECTOR),
    USB_NAMED(LOADER_ERASE_FLASH_SECTOR_RESP),
    USB_NAMED(SET_LOADER_LENGTH),
    USB_NAMED(SET_LOADER_LENGTH_RESP),
    USB_NAMED(SET_LOADER_START_ADDRESS),
    USB_NAMED(SET_LOADER_START_ADDRESS_RESP),
    USB_NAMED(SET_LOADER_DATA),
    USB_NAMED(SET_LOADER_DATA_RESP),
    USB_NAMED(SEND_LOADER_CHECKSUM),
    USB_NAMED(SEND_LOADER_CHECKSUM_RESP),
    USB_NAMED(UNEXPECTED_RESPONSE_ID),
    USB_NAMED(PROGRAM_DESERIALISE_FAILED),
    USB_NAMED(ODD_SAMPLE_DATA_LENGTH),
    USB_NAMED(BAD_DATA_SEQUENCE),
    USB_NAMED(BAD_PAYLOAD_LENGTH),
    USB_NAMED(SAMPLE_DATA_OVERFLOW),
    USB_NAMED(INCOMPLETE_ANSWER),
    USB_NAMED(BAD_PROGRAM_NUMBER),
    USB_NAMED(GET_PROGRAM_CANCELLED),
    USB_NAMED(EXCHANGE_TIMEOUT),
    USB_NAMED(BAD_RECORD),
    USB_NAMED(CALLBACK_REENTERED),
    USB_NAMED(NO_START_OF_MESSAGE),
    USB_NAMED(RESET_TIMEOUT),
    USB_NAMED(BAD_RESET_MAGIC),
    USB_NAMED(BAD_ACK_SEQUENCE),
    USB_NAMED(BAD_NAK_SEQUENCE),
    USB_NAMED(BAD_MSG_ID),
    USB_NAMED(BAD_ACK_CHKSUM),
    USB_NAMED(BAD_NAK_CHKSUM),
    USB_NAMED(BAD_RESP_ID),
    USB_NAMED(BAD_STX_SEQUENCE),
    USB_NAMED(BAD_DATA_LENGTH),
    USB_NAMED(BAD_STX_CHKSUM),
    USB_NAMED(BAD_ETX),
    USB_NAMED(END_OF_MESSAGE),
    USB_NAMED(TRANSMIT_RETRY_FAILED),
    USB_NAMED(UNSTUFFED_RESET),
    USB_NAMED(UNSTUFFED_NAK),
    USB_NAMED(UNSTUFFED_ACK),
    USB_NAMED(UNSTUFFED_ETX),
    USB_NAMED(UNSTUFFED_STX),
};
#undef USB_NAMED

// Each kind of stored text has a ring of fixed slots, never freed or moved: a
// new text goes into the oldest slot, so a pointer handed to a reader on
// another thread stays valid for good and keeps its text through the next
// USB_TEXT_SLOTS - 1 texts of its kind.
template <int Size>
struct TextSlots {
    char text[USB_TEXT_SLOTS][Size + 1] = {};
    int next = 0;

    const char* store(const char* data, int len)
    {
        // A negative length stores an empty text, and a longer one is cut: 5000 bytes into a
        // 3968-byte kind keeps 3968. The terminator still fits because each slot has Size + 1
        // bytes.
        len = std::clamp(len, 0, Size);
        char* slot = text[next];
        if (len > 0) {
            std::memcpy(slot, data, static_cast<size_t>(len));
        }
        slot[len] = '\0';
        next = (next + 1) % USB_TEXT_SLOTS;
        return slot;
    }
};

std::atomic<int> _last_error{0};
std::atomic<const char*> _last_error_string{""};
TextSlots<USB_UNIT_TEXT_MAX> _last_vtpro_error_string;
TextSlots<USB_FTDI_TEXT_MAX> _last_ftdi_error_string;
TextSlots<15> _decimal_text;
const char* _stored_vtpro = "";
const char* _stored_ftdi = "";

// Zero and any positive code read as "No error". A code outside the table gets its digits, so
// -1234 gives "-1234", kept in a ring slot so the pointer outlives this call.
const char* text_of(int code)
{
    if (code >= 0) {
        return "No error";
    }
    if (code == UNIT_ERROR) {
        return _stored_vtpro;
    }
    if (code == FTDI_ERROR) {
        return _stored_ftdi;
    }
    if (const char* name = USBErrors_name(code)) {
        return name;
    }
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%d", code);
    return _decimal_text.store(digits, n);
}

// Cuts the directory from __FILE__ for the trace, at the last '/' or else the last backslash:
// "src/USBInterface.cpp" gives "USBInterface.cpp".
const char* base_name(const char* file)
{
    if (file == nullptr) {
        return "";
    }
    if (const char* slash = std::strrchr(file, '/')) {
        return slash + 1;
    }
    if (const char* backslash = std::strrchr(file, '\\')) {
        return backslash + 1;
    }
    return file;
}

}  // namespace

extern "C" {

const char* USBErrors_name(int code)
{
    for (const NamedCode& entry : kTable) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return nullptr;
}

int USBErrors_set_error(int code, const char* file, int line)
{
    // The text is resolved before either atomic is stored. A zero code clears the last error
    // without writing a trace line.
    const char* text = text_of(code);
    _last_error.store(code);
    _last_error_string.store(text);
    if (code != 0) {
        USBDebug_trace(DEBUG_ERRORS, "ERROR %d: %s at %s, line %d\n", code, text, base_name(file), line);
    }
    return code;
}

int USBErrors_set_vtpro_error(const char* data, int len)
{
    // A null pointer stores an empty text, whatever len says.
    _stored_vtpro = _last_vtpro_error_string.store(data, data != nullptr ? len : 0);
    return UNIT_ERROR;
}

int USBErrors_set_ftdi_error(const char* text)
{
    int len = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
    _stored_ftdi = _last_ftdi_error_string.store(text, len);
    return FTDI_ERROR;
}

int USBErrors_get_error(void)
{
    return _last_error.load();
}

const char* USBErrors_get_error_string(void)
{
    return _last_error_string.load();
}

}  // extern "C"
