#pragma once

// The device library's one table of failure codes and its last-error
// recorder. Every layer records through USBErrors_set_error with its own file
// and line and hands the same code back to its caller.

enum USBErrorCode : int {
    FAILED_TO_OPEN_FILE = -8999,
    FAILED_TO_READ_HEADER = -8998,
    BAD_HEADER_CHECKSUM = -8997,
    FAILED_TO_READ_DATA = -8996,
    BAD_DATA_CHECKSUM = -8995,
    BAD_DATA_CHECKSUM_RESP = -8994,
    START_SOFTWARE_LOADER = -8904,
    START_SOFTWARE_LOADER_RESP = -8903,
    LOADER_ERASE_FLASH_SECTOR = -8902,
    LOADER_ERASE_FLASH_SECTOR_RESP = -8901,
    SET_LOADER_LENGTH = -8900,
    SET_LOADER_LENGTH_RESP = -8899,
    SET_LOADER_START_ADDRESS = -8898,
    SET_LOADER_START_ADDRESS_RESP = -8897,
    SET_LOADER_DATA = -8896,
    SET_LOADER_DATA_RESP = -8895,
    SEND_LOADER_CHECKSUM = -8894,
    SEND_LOADER_CHECKSUM_RESP = -8893,

    UNEXPECTED_RESPONSE_ID = -7999,
    PROGRAM_DESERIALISE_FAILED = -7998,
    ODD_SAMPLE_DATA_LENGTH = -7997,
    BAD_DATA_SEQUENCE = -7996,
    // An answer's payload is shorter, or other, than its message needs.
    BAD_PAYLOAD_LENGTH = -7995,
    // A loop's sample data has no room where it was laid out.
    SAMPLE_DATA_OVERFLOW = -7994,
    // The unit fell silent before its answer was complete.
    INCOMPLETE_ANSWER = -7993,
    // A program number or loop outside the unit's range: the frame's one
    // byte would wrap it onto another program.
    BAD_PROGRAM_NUMBER = -7992,
    // A program read stopped at the caller's request.
    GET_PROGRAM_CANCELLED = -7990,
    // The unit kept the exchange going without finishing it.
    EXCHANGE_TIMEOUT = -7989,
    // A record the unit's list reader would refuse (loop group, loop index
    // or program number out of range); nothing was sent.
    BAD_RECORD = -7988,
    // A callback called back into the library while it was running.
    CALLBACK_REENTERED = -7987,

    NO_START_OF_MESSAGE = -6999,
    RESET_TIMEOUT = -6998,
    BAD_RESET_MAGIC = -6997,
    BAD_ACK_SEQUENCE = -6996,
    BAD_NAK_SEQUENCE = -6995,
    BAD_MSG_ID = -6994,
    BAD_ACK_CHKSUM = -6993,
    BAD_NAK_CHKSUM = -6992,
    BAD_RESP_ID = -6991,
    BAD_STX_SEQUENCE = -6990,
    BAD_DATA_LENGTH = -6989,
    BAD_STX_CHKSUM = -6988,
    BAD_ETX = -6987,
    END_OF_MESSAGE = -6986,
    TRANSMIT_RETRY_FAILED = -6985,

    // Their texts are not names: the unit's own error text and the bridge
    // driver's error text.
    UNIT_ERROR = -6000,
    FTDI_ERROR = -5000,

    UNSTUFFED_RESET = -245,
    UNSTUFFED_NAK = -244,
    UNSTUFFED_ACK = -243,
    UNSTUFFED_ETX = -242,
    UNSTUFFED_STX = -241,
};

// The loader codes follow the stage byte: s - 9000 for an unexpected answer in
// stage s, s + 1 - 9000 for a refusal of it.
constexpr int LOADER_CODE_BASE = 9000;

// The longest unit error text kept (the largest payload a frame may carry).
constexpr int USB_UNIT_TEXT_MAX = 3968;
// libftdi's texts are short; longer ones are cut here.
constexpr int USB_FTDI_TEXT_MAX = 255;
// Texts of one kind kept before the oldest is written over.
constexpr int USB_TEXT_SLOTS = 8;

extern "C" {

// Records code and its text as the last error, traces it (bit 0x400) and
// returns code unchanged.
int USBErrors_set_error(int code, const char* file, int line);
// Keeps a copy of the unit's error text; returns UNIT_ERROR.
int USBErrors_set_vtpro_error(const char* data, int len);
// Keeps a copy of libftdi's error text; returns FTDI_ERROR.
int USBErrors_set_ftdi_error(const char* text);
int USBErrors_get_error(void);
// The text stays readable from another thread: it lives in storage that is
// never freed or moved, and later texts are written beside it.
const char* USBErrors_get_error_string(void);
// The table's name of code, or null for a code outside the table.
const char* USBErrors_name(int code);
}

#define USB_ERROR(code) USBErrors_set_error((code), __FILE__, __LINE__)
