#pragma once

// Message ids carried in byte 2 of a data frame, and the loader stages carried
// in the Prog byte of loader frames.

enum USBMessageId : int {
    REQ_USB_RESET = 0x01,
    REQ_FULL_PROGRAM_INFO_LIST = 0x10,
    REQ_SINGLE_PROGRAM_INFO = 0x11,
    REQ_GET_SINGLE_PROGRAM = 0x20,
    REQ_PUT_SINGLE_PROGRAM = 0x30,
    REQ_PUT_SINGLE_SAMPLE_INFO = 0x31,
    REQ_ERASE_PROGRAM = 0x40,
    REQ_ERASE_ALL = 0x41,
    REQ_ERASE_SAMPLE = 0x42,
    DATA_PACKET = 0x50,
    REQ_LOADER = 0x60,
    REQ_PROGRAM_PROTECT = 0x61,
    REQ_CUSTOM_GROUP_SET = 0x62,
    REQ_FLASH_USAGE_PERCENT = 0x63,
    REQ_GET_ALL_PROGRAM_PROTECT = 0x64,
    REQ_CUSTOM_GROUP_GET = 0x65,
    REQ_UNIT_SAMPLE_RATE = 0x66,
    RESP_USB_RESET = 0x71,
    RESP_USB_ERROR = 0x72,
    RESP_FULL_PROGRAM_INFO_LIST = 0x80,
    RESP_SINGLE_PROGRAM_INFO = 0x81,
    RESP_GET_SINGLE_PROGRAM = 0x90,
    RESP_PUT_SINGLE_PROGRAM = 0xA0,
    RESP_PUT_SINGLE_SAMPLE_INFO = 0xA1,
    RESP_ERASE_PROGRAM = 0xB0,
    RESP_ERASE_ALL = 0xB1,
    RESP_ERASE_SAMPLE = 0xB2,
    RESP_DATA_PACKET = 0xC0,
    RESP_LOADER = 0xD0,
    RESP_PROGRAM_PROTECT = 0xD1,
    RESP_CUSTOM_GROUP_SET = 0xD2,
    RESP_FLASH_USAGE_PERCENT = 0xD3,
    RESP_GET_ALL_PROGRAM_PROTECT = 0xD4,
    RESP_CUSTOM_GROUP_GET = 0xD5,
    RESP_UNIT_SAMPLE_RATE = 0xD6,
    RESP_DEBUG = 0xE0,
};

enum USBLoaderStage : int {
    USB_START_SOFTWARE_LOADER = 0x60,
    USB_START_SOFTWARE_LOADER_RESP = 0x61,
    USB_LOADER_ERASE_FLASH_SECTOR = 0x62,
    USB_LOADER_ERASE_FLASH_SECTOR_RESP = 0x63,
    USB_SET_LOADER_LENGTH = 0x64,
    USB_SET_LOADER_LENGTH_RESP = 0x65,
    USB_SET_LOADER_START_ADDRESS = 0x66,
    USB_SET_LOADER_START_ADDRESS_RESP = 0x67,
    USB_SET_LOADER_DATA = 0x68,
    USB_SET_LOADER_DATA_RESP = 0x69,
    USB_SEND_LOADER_CHECKSUM = 0x6A,
    USB_SEND_LOADER_CHECKSUM_RESP = 0x6B,
};

// The message's name, or null for an id outside the table.
const char* USBMessage_name(int id);
// True for the twenty ids the unit may send.
bool USBMessage_from_unit(int id);
// The loader stage's name, or null outside 0x60 to 0x6B.
const char* USBLoader_stage_name(int stage);
