/*
 * Tests the exported ZantUSB functions end to end through the ApiTest fixture. Each test starts
 * with no device object, and with an emulated unit it works in a fresh folder on scaled time. The
 * tests cover the error text before and after a connection, and calls failing without a bridge
 * while leaving their outputs alone. They also cover settings persisting in the unit's folder, the
 * unit's refusal text, and concurrent calls against a cleanup. Shell runs nm and the test binary
 * itself to check the library's exported symbols and its load and unload messages.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ApiRig.h"

namespace {

using ConnectionTest = ApiTest;

std::string Shell(const std::string& command)
{
    // Returns everything the command printed on its stdout. It returns an empty string if popen
    // fails.
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) {
            out.append(buf, n);
        }
        pclose(p);
    }
    return out;
}

TEST_F(ConnectionTest, NotConnectedBeforeAnyCallAndAfterCleanUp)
{
    // Before any call there is no device object, so the text is the fixed "Not connected".
    EXPECT_STREQ(ZantUSBGetLastError(), "Not connected");
    UseEmulatedUnit();
    ASSERT_TRUE(ZantUSBIsConnected());
    EXPECT_STREQ(ZantUSBGetLastError(), "No error");
    ZantUSBCleanUp();
    EXPECT_STREQ(ZantUSBGetLastError(), "Not connected");
    ZantUSBCleanUp();  // twice is harmless
    EXPECT_STREQ(ZantUSBGetLastError(), "Not connected");
}

TEST_F(ConnectionTest, ProgressAndCancelNeedNoBridge)
{
    int percent = -1;
    EXPECT_TRUE(ZantUSBGetProgress(percent));
    EXPECT_GE(percent, 0);
    // Both calls succeed with no unit configured and no FTDI bridge.
    EXPECT_TRUE(ZantUSBCancelGetProgram());
    // Neither made a device object.
    EXPECT_STREQ(ZantUSBGetLastError(), "Not connected");
}

TEST_F(ConnectionTest, WithoutABridgeEveryPreparedCallFailsAndNoCallbackRuns)
{
    // No emulated unit and no FTDI bridge on this machine.
    EXPECT_FALSE(ZantUSBIsConnected());
    // IsConnected made a device object and it failed, so the text is that failure's reason and not
    // the no-object text.
    EXPECT_STRNE(ZantUSBGetLastError(), "Not connected");
    EXPECT_STRNE(ZantUSBGetLastError(), "");
    int calls = 0;
    EXPECT_FALSE(ZantUSBUpgradeFirmware(
        "/nonexistent", [](void* u, const char*) { ++*static_cast<int*>(u); }, &calls,
        [](void* u, int) { ++*static_cast<int*>(u); }, &calls, [](void* u, bool) { ++*static_cast<int*>(u); }, &calls));
    // The firmware path fails at preparation, so none of the three callbacks is ever called.
    EXPECT_EQ(calls, 0);
    int usage = -1;
    EXPECT_FALSE(ZantUSBGetFlashUsage(usage));
    // The output arguments of a failed call keep their values.
    EXPECT_EQ(usage, -1);
    std::string text = "unchanged";
    int major = -1;
    int minor = -1;
    EXPECT_FALSE(ZantUSBGetSoftwareVersion(text, major, minor));
    EXPECT_EQ(text, "unchanged");
}

TEST_F(ConnectionTest, EmulatedUnitIsMadeInItsFolderAndReportsItself)
{
    UseEmulatedUnit();
    // The folder does not exist yet. The first prepared call creates it.
    ASSERT_FALSE(std::filesystem::exists(folder));
    std::string text;
    int major = 0;
    int minor = 0;
    ASSERT_TRUE(ZantUSBGetSoftwareVersion(text, major, minor)) << ZantUSBGetLastError();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(text, "Vortel Pro emulated unit");
    EXPECT_EQ(major, 107);
    EXPECT_EQ(minor, 2);
    float rate = 0;
    ASSERT_TRUE(ZantUSBGetSampleRate(rate));
    EXPECT_EQ(rate, 96000.0f);
    int percent = -1;
    ASSERT_TRUE(ZantUSBGetProgress(percent));
    EXPECT_GE(percent, 1);  // the reset request of the preparation
}

TEST_F(ConnectionTest, SettingsAreKeptInTheFolderAcrossDeviceObjects)
{
    UseEmulatedUnit();
    const stCustomGroup group{{3, 6, 12, 24, 48, 96}};
    ASSERT_TRUE(ZantUSBSetCustomLoopGroup(group)) << ZantUSBGetLastError();
    ASSERT_TRUE(ZantUSBProtectProgram(41, true));
    // The device object is dropped here, so the reads below come from a new one that loads the
    // folder's saved state.
    ZantUSBCleanUp();

    stCustomGroup read{};
    ASSERT_TRUE(ZantUSBGetCustomLoopGroup(read)) << ZantUSBGetLastError();
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(read.lengths[n], group.lengths[n]);
    }
    bool flags[99] = {};
    ASSERT_TRUE(ZantUSBGetProgramProtect(flags));
    for (int p = 0; p < 99; ++p) {
        // Only program 41 reads as protected, out of the 99 flags.
        EXPECT_EQ(flags[p], p == 41) << p;
    }
    ASSERT_TRUE(ZantUSBProtectProgram(41, false));
    ASSERT_TRUE(ZantUSBGetProgramProtect(flags));
    EXPECT_FALSE(flags[41]);
}

TEST_F(ConnectionTest, FailedOperationLeavesTheUnitsReasonAndTheNextCallWorks)
{
    UseEmulatedUnit();
    ASSERT_TRUE(ZantUSBProtectProgram(42, true));
    EXPECT_FALSE(ZantUSBEraseProgram(42));
    // The unit's refusal text is passed through as the last error.
    EXPECT_STREQ(ZantUSBGetLastError(), "program is protected");
    ASSERT_TRUE(ZantUSBProtectProgram(42, false));
    // A number the unit does not have never reaches it.
    EXPECT_FALSE(ZantUSBEraseProgram(120));
    // The range check fails on the PC side, so the error is the library's own name for it.
    EXPECT_STREQ(ZantUSBGetLastError(), "BAD_PROGRAM_NUMBER");
    int usage = -1;
    // The earlier failures leave nothing behind that blocks the next call.
    EXPECT_TRUE(ZantUSBGetFlashUsage(usage));
    EXPECT_GE(usage, 0);
    EXPECT_LE(usage, 100);
}

TEST_F(ConnectionTest, CallsFromSeveralThreadsTakeTurnsOnTheLink)
{
    UseEmulatedUnit();
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 3; ++i) {
                stCustomGroup group{};
                int usage = -1;
                // Each thread alternates between two requests by the parity of i + t, so both
                // kinds overlap across threads.
                const bool ok = (i + t) % 2 == 0 ? ZantUSBGetCustomLoopGroup(group) : ZantUSBGetFlashUsage(usage);
                failures[static_cast<size_t>(t)] += ok ? 0 : 1;
                int percent = 0;
                ZantUSBGetProgress(percent);
                ZantUSBGetLastError();
            }
        });
    }
    // Cleanup runs while the threads are busy. All twelve calls are still expected to succeed.
    std::thread cleaner([] { ZantUSBCleanUp(); });
    for (std::thread& t : threads) {
        t.join();
    }
    cleaner.join();
    EXPECT_EQ(failures, (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(ConnectionTest, LibraryExportsItsTwentyThreeFunctionsUnmangled)
{
    const std::string lib = std::string(VTPRO_BINARY_DIR) + "/USBlayer/libZantUSB.so";
    const std::string out = Shell("nm -D --defined-only '" + lib + "'");
    ASSERT_FALSE(out.empty());
    std::set<std::string> exported;
    size_t at = 0;
    // Each match is a line like "... T ZantUSBName". begin skips " T " and the name runs to the
    // end of the line.
    while ((at = out.find(" T ZantUSB", at)) != std::string::npos) {
        const size_t begin = at + 3;
        const size_t end = out.find('\n', begin);
        exported.insert(out.substr(begin, end - begin));
        at = end;
    }
    const std::set<std::string> expected = {"ZantUSBCancelGetProgram",   "ZantUSBCleanUp",
                                            "ZantUSBEraseAllPrograms",   "ZantUSBEraseProgram",
                                            "ZantUSBEraseSample",        "ZantUSBGetCustomLoopGroup",
                                            "ZantUSBGetFlashUsage",      "ZantUSBGetLastError",
                                            "ZantUSBGetProgram",         "ZantUSBGetProgramInfo",
                                            "ZantUSBGetProgramList",     "ZantUSBGetProgramProtect",
                                            "ZantUSBGetProgress",        "ZantUSBGetSampleRate",
                                            "ZantUSBGetSoftwareVersion", "ZantUSBIsConnected",
                                            "ZantUSBProtectProgram",     "ZantUSBSendProgram",
                                            "ZantUSBSetCustomLoopGroup", "ZantUSBSetProgramInfoAtom",
                                            "ZantUSBSetSampleInfo",      "ZantUSBUpgradeFirmware",
                                            "ZantUSBUpgradeFirmware1"};
    // The set must match exactly, so a missing or an extra ZantUSB export fails the test.
    EXPECT_EQ(exported, expected);
    // The preparation and the device pointer stay inside.
    EXPECT_EQ(out.find("SetupComms"), std::string::npos);
    EXPECT_EQ(out.find("_usbDelegate"), std::string::npos);
}

TEST_F(ConnectionTest, LoadingAndFreeingTheLibraryIsAnnounced)
{
    // Runs this same test binary only to list its tests. The 2>&1 >/dev/null order sends stderr
    // into the pipe and discards stdout, so only the load and free messages are captured.
    const std::string out = Shell("'/proc/" + std::to_string(getpid()) + "/exe' --gtest_list_tests 2>&1 >/dev/null");
    const size_t loaded = out.find("ZantUSB.dll is loaded\n");
    const size_t freed = out.find("ZantUSB.dll is freed\n");
    ASSERT_NE(loaded, std::string::npos) << out;
    ASSERT_NE(freed, std::string::npos) << out;
    // The load message must come before the free message.
    EXPECT_LT(loaded, freed);
}

// Real time: a prepared call costs the link reset's second and the silence
// that ends each exchange.
TEST_F(ConnectionTest, RealTimeCallTakesSeconds)
{
    UseEmulatedUnit();
    // With the scale variable removed, the link's waits run at full length.
    unsetenv("VTPRO_LINK_TIME_SCALE");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ZantUSBIsConnected());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Handshake pause (1 s), the reset answer's silence (1-2 s), the sample
    // rate's silence (1-2 s).
    EXPECT_GE(seconds, 3.0);
    // The upper bound catches a wait that runs much longer than the three pauses allow.
    EXPECT_LT(seconds, 10.0);
}

}  // namespace
