// The reset answer, the cached version and unit text, and the sample rate,
// against the emulated unit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "USBErrors.h"
#include "USBMessageTable.h"
#include "UnitRig.h"

namespace {

// Counts how many times the unit received the given request id, using the unit's log of requests.
int CountRequests(const UnitRig& rig, uint8_t id)
{
    int n = 0;
    for (uint8_t r : rig.programs.requests()) {
        n += r == id;
    }
    return n;
}

TEST(USBDelegateIdentity, VersionZeroReadsAsHundredAndOldFirmwareIsNotAskedForItsRate)
{
    UnitRig rig;
    rig.programs.version_major = 100;  // goes out as Prog 0
    rig.programs.version_minor = 7;
    ASSERT_TRUE(rig.Prepare()) << USBErrors_get_error_string();
    // The reset answer carries version 100 as Prog 0, which the delegate below reads back as major
    // 100.
    EXPECT_EQ(rig.Accepted(REQ_USB_RESET).front().prog, 0);

    int major = 0, minor = 0;
    char* text = nullptr;
    ASSERT_TRUE(rig.device->GetSoftwareVersion(major, minor, text));
    EXPECT_EQ(major, 100);
    EXPECT_EQ(minor, 7);
    EXPECT_STREQ(text, rig.programs.identification.c_str());

    float rate = 0;
    // For firmware 100 the delegate gives 96000 without asking; the cached rate stays NaN and no
    // rate request reaches the unit.
    EXPECT_TRUE(rig.device->GetSampleRate(rate));
    EXPECT_EQ(rate, 96000.0f);
    EXPECT_TRUE(std::isnan(rig.device->CachedSampleRate()));
    EXPECT_EQ(CountRequests(rig, REQ_UNIT_SAMPLE_RATE), 0);
}

TEST(USBDelegateIdentity, NewerFirmwareIsAskedForItsRateOnceAndTheRateIsKept)
{
    UnitRig rig;
    rig.programs.version_major = 106;
    rig.programs.sample_rate = 48000.0f;
    ASSERT_TRUE(rig.Prepare()) << USBErrors_get_error_string();
    // Two resets but only one rate request: once read, the rate is kept and not asked for again.
    ASSERT_TRUE(rig.Prepare());
    float rate = 0;
    EXPECT_TRUE(rig.device->GetSampleRate(rate));
    EXPECT_EQ(rate, 48000.0f);
    EXPECT_EQ(CountRequests(rig, REQ_UNIT_SAMPLE_RATE), 1);
}

TEST(USBDelegateIdentity, RateAnswerOfAnotherLengthIsRefusedAndTheRateStaysUnknown)
{
    // Sizes other than four bytes, the size of the float rate, are refused as BAD_PAYLOAD_LENGTH
    // and the failed reset leaves the rate unknown.
    for (size_t size : {0u, 3u, 5u, 8u}) {
        SCOPED_TRACE(size);
        UnitRig rig;
        rig.programs.sample_rate = 48000.0f;
        rig.programs.inject(REQ_UNIT_SAMPLE_RATE, UnitInjection::resize_payload(0, size));
        EXPECT_FALSE(rig.Prepare());
        EXPECT_EQ(USBErrors_get_error(), BAD_PAYLOAD_LENGTH);
        float rate = 0;
        rig.device->GetSampleRate(rate);  // asks again: this time the answer is whole
        EXPECT_EQ(rate, 48000.0f);
    }
}

TEST(USBDelegateIdentity, LongUnitTextIsCutToFitItsHundredBytes)
{
    UnitRig rig;
    rig.programs.identification = std::string(300, 'x');
    ASSERT_TRUE(rig.Prepare());
    int major = 0, minor = 0;
    char* text = nullptr;
    rig.device->GetSoftwareVersion(major, minor, text);
    // Ninety-nine characters plus the terminating zero fill the hundred bytes; the other 201 are
    // dropped.
    EXPECT_EQ(std::string(text), std::string(99, 'x'));
}

TEST(USBDelegateIdentity, SilentUnitFailsTheResetAndLeavesTheCachedValues)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    // The first reset cached version 107; the unit now says 120 but stays silent, so the failed
    // reset must keep 107.
    rig.programs.version_major = 120;
    rig.programs.inject(REQ_USB_RESET, UnitInjection::silence());
    EXPECT_FALSE(rig.Prepare());
    EXPECT_EQ(USBErrors_get_error(), NO_START_OF_MESSAGE);
    int major = 0, minor = 0;
    char* text = nullptr;
    rig.device->GetSoftwareVersion(major, minor, text);
    EXPECT_EQ(major, 107);
}

}  // namespace
