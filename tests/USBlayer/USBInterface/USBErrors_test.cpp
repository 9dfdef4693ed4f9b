/*
 * Checks the error module: every named code keeps its value and name, and USB_ERROR passes a code
 * through while storing it as the last error. The error string falls back to the number for
 * unknown codes and to "No error" for zero or positive ones. Unit and FTDI errors carry their own
 * text, a returned string survives later errors across the text slots, and each reported error
 * writes one trace line.
 */
#include "USBErrors.h"

#include <gtest/gtest.h>

#include <string>

#include "TraceCapture.h"

namespace {

// Every code of the table with its value and name, written out: the values
// are what the unit's loader stages and the trace lines show.
struct NamedCase {
    // The header's constant, checked against value so that a renumbering fails here.
    int code;
    int value;
    const char* name;
};

// Four ranges: -8999 to -8893, -7999 to -7987 without -7991, -6999 to -6985, and -245 to -241.
const NamedCase kEveryCode[] = {
    {FAILED_TO_OPEN_FILE, -8999, "FAILED_TO_OPEN_FILE"},
    {FAILED_TO_READ_HEADER, -8998, "FAILED_TO_READ_HEADER"},
    {BAD_HEADER_CHECKSUM, -8997, "BAD_HEADER_CHECKSUM"},
    {FAILED_TO_READ_DATA, -8996, "FAILED_TO_READ_DATA"},
    {BAD_DATA_CHECKSUM, -8995, "BAD_DATA_CHECKSUM"},
    {BAD_DATA_CHECKSUM_RESP, -8994, "BAD_DATA_CHECKSUM_RESP"},
    {START_SOFTWARE_LOADER, -8904, "START_SOFTWARE_LOADER"},
    {START_SOFTWARE_LOADER_RESP, -8903, "START_SOFTWARE_LOADER_RESP"},
    {LOADER_ERASE_FLASH_SECTOR, -8902, "LOADER_ERASE_FLASH_SECTOR"},
    {LOADER_ERASE_FLASH_SECTOR_RESP, -8901, "LOADER_ERASE_FLASH_SECTOR_RESP"},
    {SET_LOADER_LENGTH, -8900, "SET_LOADER_LENGTH"},
    {SET_LOADER_LENGTH_RESP, -8899, "SET_LOADER_LENGTH_RESP"},
    {SET_LOADER_START_ADDRESS, -8898, "SET_LOADER_START_ADDRESS"},
    {SET_LOADER_START_ADDRESS_RESP, -8897, "SET_LOADER_START_ADDRESS_RESP"},
    {SET_LOADER_DATA, -8896, "SET_LOADER_DATA"},
    {SET_LOADER_DATA_RESP, -8895, "SET_LOADER_DATA_RESP"},
    {SEND_LOADER_CHECKSUM, -8894, "SEND_LOADER_CHECKSUM"},
    {SEND_LOADER_CHECKSUM_RESP, -8893, "SEND_LOADER_CHECKSUM_RESP"},
    {UNEXPECTED_RESPONSE_ID, -7999, "UNEXPECTED_RESPONSE_ID"},
    {PROGRAM_DESERIALISE_FAILED, -7998, "PROGRAM_DESERIALISE_FAILED"},
    {ODD_SAMPLE_DATA_LENGTH, -7997, "ODD_SAMPLE_DATA_LENGTH"},
    {BAD_DATA_SEQUENCE, -7996, "BAD_DATA_SEQUENCE"},
    {BAD_PAYLOAD_LENGTH, -7995, "BAD_PAYLOAD_LENGTH"},
    {SAMPLE_DATA_OVERFLOW, -7994, "SAMPLE_DATA_OVERFLOW"},
    {INCOMPLETE_ANSWER, -7993, "INCOMPLETE_ANSWER"},
    {BAD_PROGRAM_NUMBER, -7992, "BAD_PROGRAM_NUMBER"},
    {GET_PROGRAM_CANCELLED, -7990, "GET_PROGRAM_CANCELLED"},
    {EXCHANGE_TIMEOUT, -7989, "EXCHANGE_TIMEOUT"},
    {BAD_RECORD, -7988, "BAD_RECORD"},
    {CALLBACK_REENTERED, -7987, "CALLBACK_REENTERED"},
    {NO_START_OF_MESSAGE, -6999, "NO_START_OF_MESSAGE"},
    {RESET_TIMEOUT, -6998, "RESET_TIMEOUT"},
    {BAD_RESET_MAGIC, -6997, "BAD_RESET_MAGIC"},
    {BAD_ACK_SEQUENCE, -6996, "BAD_ACK_SEQUENCE"},
    {BAD_NAK_SEQUENCE, -6995, "BAD_NAK_SEQUENCE"},
    {BAD_MSG_ID, -6994, "BAD_MSG_ID"},
    {BAD_ACK_CHKSUM, -6993, "BAD_ACK_CHKSUM"},
    {BAD_NAK_CHKSUM, -6992, "BAD_NAK_CHKSUM"},
    {BAD_RESP_ID, -6991, "BAD_RESP_ID"},
    {BAD_STX_SEQUENCE, -6990, "BAD_STX_SEQUENCE"},
    {BAD_DATA_LENGTH, -6989, "BAD_DATA_LENGTH"},
    {BAD_STX_CHKSUM, -6988, "BAD_STX_CHKSUM"},
    {BAD_ETX, -6987, "BAD_ETX"},
    {END_OF_MESSAGE, -6986, "END_OF_MESSAGE"},
    {TRANSMIT_RETRY_FAILED, -6985, "TRANSMIT_RETRY_FAILED"},
    {UNSTUFFED_RESET, -245, "UNSTUFFED_RESET"},
    {UNSTUFFED_NAK, -244, "UNSTUFFED_NAK"},
    {UNSTUFFED_ACK, -243, "UNSTUFFED_ACK"},
    {UNSTUFFED_ETX, -242, "UNSTUFFED_ETX"},
    {UNSTUFFED_STX, -241, "UNSTUFFED_STX"},
};

TEST(USBErrors, EveryCodeHasItsValueAndName)
{
    for (const NamedCase& c : kEveryCode) {
        EXPECT_EQ(c.code, c.value) << c.name;
        EXPECT_STREQ(USBErrors_name(c.value), c.name) << c.value;
        // USB_ERROR returns its argument unchanged and records it, which the next two checks read
        // back.
        EXPECT_EQ(USB_ERROR(c.value), c.value);
        EXPECT_EQ(USBErrors_get_error(), c.value);
        EXPECT_STREQ(USBErrors_get_error_string(), c.name) << c.value;
    }
    // The unit and FTDI codes are absent from the table; their text comes from the setters tested
    // below.
    EXPECT_EQ(UNIT_ERROR, -6000);
    EXPECT_EQ(FTDI_ERROR, -5000);
}

TEST(USBErrors, CodesOutsideTheTableShowTheirNumberAndSuccessShowsNoError)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {{-1234, "-1234"}, {-6984, "-6984"}, {-8905, "-8905"},
                 {-7991, "-7991"}, {0, "No error"},  {5, "No error"}};
    for (const auto& c : cases) {
        // An unknown code has no name, and its string is its decimal number.
        EXPECT_EQ(USBErrors_name(c.code), nullptr);
        EXPECT_EQ(USB_ERROR(c.code), c.code);
        EXPECT_STREQ(USBErrors_get_error_string(), c.text) << c.code;
    }
}

TEST(USBErrors, UnitTextIsExactlyItsPayloadBytes)
{
    const char payload[] = {'F', 'l', 'a', 's', 'h', ' ', 'f', 'u', 'l', 'l', 'X'};
    // Length 10 takes "Flash full" and stops before the X: the payload is copied by length, not up
    // to a terminator it does not have.
    EXPECT_EQ(USB_ERROR(USBErrors_set_vtpro_error(payload, 10)), UNIT_ERROR);
    EXPECT_STREQ(USBErrors_get_error_string(), "Flash full");
    EXPECT_EQ(USBErrors_get_error(), -6000);
}

TEST(USBErrors, UnitTextIsCutAtTheLargestPayload)
{
    std::string huge(USB_UNIT_TEXT_MAX + 50, 'x');
    // The copy stops at USB_UNIT_TEXT_MAX characters, however long the payload.
    USB_ERROR(USBErrors_set_vtpro_error(huge.data(), static_cast<int>(huge.size())));
    EXPECT_EQ(std::string(USBErrors_get_error_string()).size(), static_cast<size_t>(USB_UNIT_TEXT_MAX));
}

TEST(USBErrors, FtdiTextIsKept)
{
    // The FTDI text is returned as given, under FTDI_ERROR.
    EXPECT_EQ(USB_ERROR(USBErrors_set_ftdi_error("device not found")), FTDI_ERROR);
    EXPECT_STREQ(USBErrors_get_error_string(), "device not found");
}

TEST(USBErrors, AHeldTextStaysIntactWhileLaterErrorsComeIn)
{
    USB_ERROR(USBErrors_set_vtpro_error("first text", 10));
    // held must still read its text after USB_TEXT_SLOTS - 1 more unit texts and codes. The final
    // "-1007" means the loop ends at i = 7, so USB_TEXT_SLOTS is 8 here.
    const char* held = USBErrors_get_error_string();
    for (int i = 1; i < USB_TEXT_SLOTS; ++i) {
        const std::string later = "later " + std::to_string(i);
        USB_ERROR(USBErrors_set_vtpro_error(later.data(), static_cast<int>(later.size())));
        USB_ERROR(-1000 - i);
    }
    EXPECT_STREQ(held, "first text");
    EXPECT_STREQ(USBErrors_get_error_string(), "-1007");
}

TEST(USBErrors, ErrorLineNamesTheCodeFileAndLine)
{
    TraceCapture trace(0x400);
    // Only the base name of the file is printed, whether the path is split by / or by \. A
    // positive code still prints, as No error, and code 0 writes no line.
    USBErrors_set_error(TRANSMIT_RETRY_FAILED, "/src/USBlayer/USBInterface/USBInterface.cpp", 321);
    USBErrors_set_error(5, "C:\\work\\Delegate.cpp", 7);
    USBErrors_set_error(0, "quiet.cpp", 1);
    EXPECT_EQ(trace.text(),
              "ERROR -6985: TRANSMIT_RETRY_FAILED at USBInterface.cpp, line 321\n"
              "ERROR 5: No error at Delegate.cpp, line 7\n");
}

}  // namespace
