#include "USBErrors.h"

#include <gtest/gtest.h>

#include <string>

#include "TraceCapture.h"

namespace {

struct TextCase {
    int code;
    const char* text;
};

TEST(USBErrors, RecordsTheCodeWithItsText)
{
    const TextCase cases[] = {
        {TRANSMIT_RETRY_FAILED, "TRANSMIT_RETRY_FAILED"},
        {PROGRAM_DESERIALISE_FAILED, "PROGRAM_DESERIALISE_FAILED"},
        {BAD_STX_CHKSUM, "BAD_STX_CHKSUM"},
        {UNSTUFFED_STX, "UNSTUFFED_STX"},
        {FAILED_TO_OPEN_FILE, "FAILED_TO_OPEN_FILE"},
        {SEND_LOADER_CHECKSUM_RESP, "SEND_LOADER_CHECKSUM_RESP"},
        {-1234, "-1234"},
        {-6984, "-6984"},
        {0, "No error"},
        {5, "No error"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(USB_ERROR(c.code), c.code);
        EXPECT_EQ(USBErrors_get_error(), c.code);
        EXPECT_STREQ(USBErrors_get_error_string(), c.text) << c.code;
    }
}

TEST(USBErrors, TableValuesFollowTheirRules)
{
    // Loader codes are the stage byte minus 9000; unstuffed codes the negated
    // control byte.
    EXPECT_EQ(START_SOFTWARE_LOADER, 0x60 - LOADER_CODE_BASE);
    EXPECT_EQ(SEND_LOADER_CHECKSUM_RESP, 0x6B - LOADER_CODE_BASE);
    EXPECT_EQ(UNSTUFFED_STX, -0xF1);
    EXPECT_EQ(UNSTUFFED_RESET, -0xF5);
    EXPECT_EQ(USBErrors_name(-8905), nullptr);
    EXPECT_STREQ(USBErrors_name(-6994), "BAD_MSG_ID");
}

TEST(USBErrors, UnitTextIsExactlyItsPayloadBytes)
{
    const char payload[] = {'F', 'l', 'a', 's', 'h', ' ', 'f', 'u', 'l', 'l', 'X'};
    EXPECT_EQ(USB_ERROR(USBErrors_set_vtpro_error(payload, 10)), UNIT_ERROR);
    EXPECT_STREQ(USBErrors_get_error_string(), "Flash full");
    EXPECT_EQ(USBErrors_get_error(), -6000);
}

TEST(USBErrors, UnitTextIsCutAtTheLargestPayload)
{
    std::string huge(USB_UNIT_TEXT_MAX + 50, 'x');
    USB_ERROR(USBErrors_set_vtpro_error(huge.data(), static_cast<int>(huge.size())));
    EXPECT_EQ(std::string(USBErrors_get_error_string()).size(), static_cast<size_t>(USB_UNIT_TEXT_MAX));
}

TEST(USBErrors, FtdiTextIsKept)
{
    EXPECT_EQ(USB_ERROR(USBErrors_set_ftdi_error("device not found")), FTDI_ERROR);
    EXPECT_STREQ(USBErrors_get_error_string(), "device not found");
}

TEST(USBErrors, AHeldTextStaysIntactWhileLaterErrorsComeIn)
{
    USB_ERROR(USBErrors_set_vtpro_error("first text", 10));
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
    USBErrors_set_error(TRANSMIT_RETRY_FAILED, "/src/USBlayer/USBInterface/USBInterface.cpp", 321);
    USBErrors_set_error(5, "C:\\work\\Delegate.cpp", 7);
    USBErrors_set_error(0, "quiet.cpp", 1);
    EXPECT_EQ(trace.text(),
              "ERROR -6985: TRANSMIT_RETRY_FAILED at USBInterface.cpp, line 321\n"
              "ERROR 5: No error at Delegate.cpp, line 7\n");
}

}  // namespace
