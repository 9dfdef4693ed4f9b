#pragma once

// The engineers' trace: hex dumps of the bytes on the wire, decoded frame
// headers, the link state, errors and transfer progress, chosen by the bits of
// VTPRO_DEBUG_FLAGS and written to standard error (or VTPRO_DEBUG_FILE).

enum USBDebugFlag : int {
    DEBUG_RAW_SENT = 0x1,
    DEBUG_RAW_RECEIVED = 0x2,
    DEBUG_FRAME_SENT = 0x4,
    DEBUG_FRAME_RECEIVED = 0x8,
    DEBUG_CONTROL_NAMES = 0x10,
    DEBUG_TEXT_COLUMN = 0x20,
    DEBUG_FIRST_LINE = 0x40,
    DEBUG_FIRST_100 = 0x80,
    DEBUG_HEADERS = 0x100,
    DEBUG_LINK_STATE = 0x200,
    DEBUG_ERRORS = 0x400,
    DEBUG_PROGRESS = 0x800,
    DEBUG_FAULT_TEST = 0x8000,
};

extern "C" {

// Reads VTPRO_DEBUG_FILE and VTPRO_DEBUG_FLAGS (decimal, 0x hexadecimal,
// leading-0 octal).
void USBDebug_init(void);
// Sends the standard error stream of the whole process to path (truncated).
// When path cannot be opened standard error stays as it was, and the first
// such failure is reported on it.
void USBDebug_set_stream(const char* path);
void USBDebug_set_flags(int flags);
int USBDebug_get_flags(void);
bool USBDebug_test_flags(int mask);
void USBDebug_trace(int mask, const char* format, ...) __attribute__((format(printf, 2, 3)));
// One dump of type DEBUG_RAW_SENT, DEBUG_RAW_RECEIVED, DEBUG_FRAME_SENT or
// DEBUG_FRAME_RECEIVED; flushes the stream.
void USBDebug_dump(int type, const unsigned char* data, int len);
}
