/*
 * Tests firmware upgrade against the emulated unit. FirmwareWriter writes an image file, with a
 * fault if one is given. Upgrade runs ZantUSBUpgradeFirmware with message, progress and done
 * callbacks that all record into seen. A good image moves the unit from version 107.2 to the
 * image's version, and the unit keeps it after cleanup. Each failure case, set up by a file fault
 * or by the unit's fault list, keeps 107.2 and ends with its own error code, its last message and
 * one false done. Calls that wait for the link fail inside callbacks with CALLBACK_REENTERED.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ApiRig.h"
#include "FirmwareWriter.h"

namespace {

using Fault = FirmwareWriter::Fault;
using Strings = std::vector<std::string>;

// What the upgrade's three callbacks saw, and what the lock-free calls
// gave from inside them.
struct Seen {
    Strings messages;
    std::vector<int> percents;
    // What ZantUSBGetProgress gave from inside each progress callback; the good run expects it to
    // equal percents.
    std::vector<int> polled;
    std::vector<bool> done;
};

class UpgradeTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        UseEmulatedUnit();
    }

    // Writes firmware.bin in the scratch folder, with the given fault, and returns its path.
    std::string Write(const FirmwareWriter& writer, Fault fault = Fault::None)
    {
        const std::string path = root + "/firmware.bin";
        writer.write(path, fault);
        return path;
    }

    // The same seen is the user data for all three callbacks.
    bool Upgrade(const std::string& path)
    {
        return ZantUSBUpgradeFirmware(
            path.c_str(), [](void* user, const char* text) { static_cast<Seen*>(user)->messages.push_back(text); },
            &seen,
            [](void* user, int percent) {
                Seen* s = static_cast<Seen*>(user);
                s->percents.push_back(percent);
                // These never wait for the link, so they work from inside the upgrade.
                int polled = -1;
                ZantUSBGetProgress(polled);
                s->polled.push_back(polled);
                ZantUSBGetLastError();
                ZantUSBCancelGetProgram();
            },
            &seen, [](void* user, bool ok) { static_cast<Seen*>(user)->done.push_back(ok); }, &seen);
    }

    // Gives the version as "major.minor". A failed query is recorded without stopping the test and
    // gives "0.0".
    std::string Version()
    {
        std::string text;
        int major = 0;
        int minor = 0;
        EXPECT_TRUE(ZantUSBGetSoftwareVersion(text, major, minor)) << ZantUSBGetLastError();
        return std::to_string(major) + "." + std::to_string(minor);
    }

    Seen seen;
};

TEST_F(UpgradeTest, GoodFileReachesOneHundredAndTheUnitRunsTheNewVersionForGood)
{
    EXPECT_EQ(Version(), "107.2");
    // The last two arguments are the version the unit reports after the upgrade, 111.9.
    FirmwareWriter writer(2048, 111, 9);
    const std::string path = Write(writer);
    ASSERT_TRUE(Upgrade(path)) << ZantUSBGetLastError();
    // The exact sequence of progress steps. The polled values equal it, so GetProgress already
    // holds the value passed to the callback.
    EXPECT_EQ(seen.percents, (std::vector<int>{2, 4, 6, 8, 10, 51, 90, 94, 97, 100}));
    EXPECT_EQ(seen.polled, seen.percents);
    // Only some of the twelve messages are checked by text.
    ASSERT_EQ(seen.messages.size(), 12u);
    EXPECT_EQ(seen.messages[0], "Loading File " + path);
    EXPECT_EQ(seen.messages[7], "Sending 2 data blocks");
    EXPECT_EQ(seen.messages[8], "Programming Flash...");
    EXPECT_EQ(seen.messages[9], "Resetting device...");
    EXPECT_EQ(seen.messages[10], "Found unit: Vortel Pro emulated unit");
    EXPECT_EQ(seen.messages[11], "Sample rate = 96000.0");
    EXPECT_EQ(seen.done, (std::vector<bool>{true}));
    int percent = 0;
    ZantUSBGetProgress(percent);
    EXPECT_EQ(percent, 100);

    EXPECT_EQ(Version(), "111.9");
    // Cleanup drops the device object, so the next Version call opens the unit afresh.
    ZantUSBCleanUp();
    EXPECT_EQ(Version(), "111.9");  // the unit kept its new firmware
}

TEST_F(UpgradeTest, PlainCallWithoutCallbacksUpgradesToo)
{
    // The one-argument form takes only the path and passes no callbacks.
    ASSERT_TRUE(ZantUSBUpgradeFirmware1(Write(FirmwareWriter(4096, 108, 1)).c_str())) << ZantUSBGetLastError();
    EXPECT_EQ(Version(), "108.1");
}

// One failure case: a test name, the fault written into the file, the text of the unit's fault
// list, the sector mask, and the expected error code and last message.
struct Failure {
    const char* name;
    Fault fault;
    const char* faults;  // the unit's fault list
    uint32_t mask;
    const char* error;
    const char* message;
};

// Gives each parameter a readable name in gtest's failure output.
void PrintTo(const Failure& c, std::ostream* os)
{
    *os << c.name;
}

class UpgradeFailures : public UpgradeTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(UpgradeFailures, EndWithTheirCodeAndMessage)
{
    const Failure& c = GetParam();
    // The fault list is set before the file is written and the upgrade starts.
    UnitFaults(c.faults);
    FirmwareWriter writer(2048, 111, 9);
    // Every case uses 0x7D except boot_sector, which uses 0x7F and ends with the boot image
    // message instead of kFailed.
    writer.sector_mask = c.mask;
    EXPECT_FALSE(Upgrade(Write(writer, c.fault)));
    EXPECT_STREQ(ZantUSBGetLastError(), c.error);
    ASSERT_FALSE(seen.messages.empty());
    EXPECT_EQ(seen.messages.back(), c.message);
    EXPECT_EQ(seen.done, (std::vector<bool>{false}));
    // After any failure the unit still reports its old version.
    EXPECT_EQ(Version(), "107.2");
}

constexpr const char* kFailed = "Failed to upgrade unit";

// Each case's test name comes from its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeFailures,
    ::testing::Values(
        Failure{"short_header", Fault::ShortHeader, "", 0x7D, "FAILED_TO_READ_HEADER", kFailed},
        Failure{"header_check", Fault::WrongHeaderCheck, "", 0x7D, "BAD_HEADER_CHECKSUM", kFailed},
        Failure{"short_image", Fault::ShortImage, "", 0x7D, "FAILED_TO_READ_DATA", kFailed},
        Failure{"image_bit", Fault::FlippedImageBit, "", 0x7D, "BAD_DATA_CHECKSUM", kFailed},
        Failure{"unit_checksum", Fault::WrongDataChecksum, "", 0x7D, "BAD_DATA_CHECKSUM_RESP", kFailed},
        Failure{"refused_start", Fault::None, "refuse 0x60\n", 0x7D, "START_SOFTWARE_LOADER_RESP", kFailed},
        Failure{"refused_address", Fault::None, "refuse 0x66\n", 0x7D, "SET_LOADER_START_ADDRESS_RESP", kFailed},
        Failure{"refused_data", Fault::None, "refuse 0x68\n", 0x7D, "SET_LOADER_DATA_RESP", kFailed},
        Failure{"wrong_length_answer", Fault::None, "wrong-answer 0x64\n", 0x7D, "SET_LOADER_LENGTH", kFailed},
        Failure{"keeps_asking_for_data", Fault::None, "more-data\n", 0x7D, "SET_LOADER_DATA", kFailed},
        Failure{"refused_erase", Fault::None, "refuse 0x62\n", 0x7D, "LOADER_ERASE_FLASH_SECTOR_RESP", kFailed},
        Failure{"boot_sector", Fault::None, "", 0x7F, "LOADER_ERASE_FLASH_SECTOR_RESP",
                "Failed to upgrade, invoke test mode to upgrade boot image"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

TEST_F(UpgradeTest, MissingFileCannotBeOpened)
{
    EXPECT_FALSE(Upgrade(root + "/none.bin"));
    EXPECT_STREQ(ZantUSBGetLastError(), "FAILED_TO_OPEN_FILE");
    // Only two messages appear: the load message, then the failure.
    EXPECT_EQ(seen.messages, (Strings{"Loading File " + root + "/none.bin", "Failed to upgrade unit"}));
    EXPECT_EQ(seen.done, (std::vector<bool>{false}));
}

TEST_F(UpgradeTest, UnitThatDoesNotComeBackIsReportedButTheUpgradeCounts)
{
    // The upgrade still returns true and done reports true. Progress stops at 94, before the 97
    // and 100 of a good run, and the library then reports no connection.
    UnitFaults("no-comeback\n");
    EXPECT_TRUE(Upgrade(Write(FirmwareWriter(2048, 111, 9))));
    EXPECT_EQ(seen.messages.back(), "Failed to reset unit: interrupt power to reset manually");
    EXPECT_EQ(seen.percents.back(), 94);
    EXPECT_EQ(seen.done, (std::vector<bool>{true}));
    EXPECT_FALSE(ZantUSBIsConnected());
}

}  // namespace

namespace {

// What a callback got when it called back into the library.
struct Reentry {
    // ok starts true, so a callback that never ran fails the EXPECT_FALSE check below.
    bool ok = true;
    std::string error;
};

TEST_F(UpgradeTest, CallbacksThatCallBackIntoTheLibraryFailAtOnce)
{
    FirmwareWriter writer(2048, 111, 9);
    const std::string path = Write(writer);
    Reentry fromProgress;
    Reentry fromDone;
    // No message callback is passed, which the call accepts.
    const bool ok = ZantUSBUpgradeFirmware(
        path.c_str(), nullptr, nullptr,
        [](void* user, int percent) {
            // 4 is the second progress step of a good run, so the reentry is tried exactly once.
            if (percent == 4) {
                auto* r = static_cast<Reentry*>(user);
                int usage = 0;
                r->ok = ZantUSBGetFlashUsage(usage);
                r->error = ZantUSBGetLastError();
            }
        },
        &fromProgress,
        [](void* user, bool) {
            auto* r = static_cast<Reentry*>(user);
            std::string text;
            int major = 0;
            int minor = 0;
            r->ok = ZantUSBGetSoftwareVersion(text, major, minor);
            r->error = ZantUSBGetLastError();
        },
        &fromDone);
    // The upgrade itself succeeds even though both callbacks failed their calls.
    EXPECT_TRUE(ok) << ZantUSBGetLastError();
    for (const Reentry* r : {&fromProgress, &fromDone}) {
        EXPECT_FALSE(r->ok);
        EXPECT_EQ(r->error, "CALLBACK_REENTERED");
    }
    // Outside the callbacks the library works as before.
    EXPECT_EQ(Version(), "111.9");
}

}  // namespace
