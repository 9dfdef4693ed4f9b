/*
 * Checks the seed_unit tool by running it as its own process on a temporary flash folder, then
 * reading that folder back through the ZantUSB device API. SetUp makes a fresh temporary root and
 * points VTPRO_EMULATED_UNIT at a "unit" folder inside it that does not exist yet. TearDown resets
 * the device and removes the root. List() resets the device first, so it reads what the tool left
 * on disk. An empty unit must get exactly the demo programs UnitSeeder computes, and a unit
 * holding any program must stay untouched. Bad arguments exit with 2 and unusable folders with 1.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "CSampleMemoryAllocator.h"
#include "UnitSeeder.h"
#include "ZantUSB.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int status;
    std::string output;
};

// The tool as a separate process, stdout and stderr together.
ToolRun SeedUnit(const std::string& arguments)
{
    // Merging stderr into stdout lets one string hold both the usage text and the error messages.
    std::string command = std::string(SEED_UNIT_PATH) + " " + arguments + " 2>&1";
    // Status stays -1 when popen fails, and becomes -1 when the process did not exit normally.
    ToolRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        run.output += buffer;
    }
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Maps each regular file's path to its whole content. Two snapshots are equal only if no file was
// added, removed or changed.
std::map<std::string, std::string> FolderBytes(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[entry.path().string()] = bytes.str();
        }
    }
    return files;
}

struct ProgramList {
    CProgramFile programs[99];
};

// A program with its own sample block laid out for its loop group, as the
// program lays one out before reading a listed program.
struct ReadProgram {
    // memory is initialised from program, so program must stay declared before memory; member
    // order, not list order, decides which is built first.
    explicit ReadProgram(const CProgramFile& listed) : program(listed), memory(program) { memory.Alloc(false, false); }
    ReadProgram(int number, int group) : program(number), memory(program)
    {
        // These six lengths form the custom group passed to both Init and SetLoopGroup.
        const stCustomGroup custom{{4, 8, 16, 16, 32, 64}};
        program.Init(group, custom);
        program.SetLoopGroup(group, custom);
        memory.Alloc(false, false);
    }
    CProgramFile program;
    CSampleMemoryAllocator memory;
};

class SeedUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops any device object from an earlier test, so this test's folder is the one read.
        ZantUSBCleanUp();
        // mkdtemp fills in the XXXXXX part; "unit" inside the root is left for the tool or device
        // to create.
        char name[] = "/tmp/vtpro_seed_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        folder = root + "/unit";
        setenv("VTPRO_LINK_TIME_SCALE", "0.05", 1);
        setenv("VTPRO_EMULATED_UNIT", folder.c_str(), 1);
    }

    void TearDown() override
    {
        ZantUSBCleanUp();
        unsetenv("VTPRO_EMULATED_UNIT");
        unsetenv("VTPRO_LINK_TIME_SCALE");
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The unit as the tool left it: a new device object reads its folder.
    std::unique_ptr<ProgramList> List()
    {
        ZantUSBCleanUp();
        auto list = std::make_unique<ProgramList>();
        EXPECT_TRUE(ZantUSBGetProgramList(list->programs)) << ZantUSBGetLastError();
        return list;
    }

    std::string root;
    std::string folder;
};

TEST_F(SeedUnitTest, FillsAnEmptyUnitWithTheDemoProgramsAsComputed)
{
    ToolRun run = SeedUnit(folder);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("P-01 written"), std::string::npos) << run.output;

    auto list = List();
    auto demos = UnitSeeder::DemoSet();
    ASSERT_GE(demos.size(), 2u);
    // The sample rate comes from the device, and the demos are built at half of it, as the tool is
    // expected to build them.
    float rate = 0.0f;
    ASSERT_TRUE(ZantUSBGetSampleRate(rate));
    for (int p = 0; p < 99; ++p) {
        bool demo = false;
        for (const auto& d : demos) {
            demo = demo || d->number() == p;
        }
        EXPECT_EQ(list->programs[p].IsProgramEmpty(), !demo) << "program " << p;
    }
    for (auto& d : demos) {
        std::string why;
        ASSERT_TRUE(d->Build(rate * 0.5, why)) << why;
        const CProgramFile& expected = d->program();
        // The sample block is laid out for the listed program's loop group before reading. Mask 63
        // reads all six loops.
        ReadProgram read(list->programs[d->number()]);
        ASSERT_TRUE(ZantUSBGetProgram(d->number(), read.program, 63)) << ZantUSBGetLastError();
        EXPECT_EQ(read.program.m_nLoopGroup, expected.m_nLoopGroup);
        for (int n = 0; n < 6; ++n) {
            SCOPED_TRACE("program " + std::to_string(d->number()) + " loop " + std::to_string(n));
            const CSampleInfo& want = expected.GetSampleFile(n).m_cInfo;
            const CSampleInfo& got = read.program.GetSampleFile(n).m_cInfo;
            ASSERT_EQ(read.program.m_bLoopEmpty[n], expected.m_bLoopEmpty[n]);
            EXPECT_EQ(list->programs[d->number()].m_bLoopEmpty[n], expected.m_bLoopEmpty[n]);
            if (expected.m_bLoopEmpty[n]) {
                continue;
            }
            EXPECT_STREQ(got.m_szLoopName, want.m_szLoopName);
            EXPECT_EQ(got.m_dwSampleLength, want.m_dwSampleLength);
            EXPECT_EQ(got.m_wRecTempo, want.m_wRecTempo);
            EXPECT_EQ(got.m_ucConfig, want.m_ucConfig);
            EXPECT_EQ(got.m_wVolume, want.m_wVolume);
            // A loop keeps time: its length is its beat quarters at its tempo.
            EXPECT_NEAR(got.m_dwSampleLength, got.m_wNumBeatQuarters * 15.0 * rate * 0.5 * 10.0 / got.m_wRecTempo, 1.0);
            // Four bytes are compared per frame of sample length.
            EXPECT_EQ(std::memcmp(read.program.GetSampleFile(n).m_pSampleData, expected.GetSampleFile(n).m_pSampleData,
                                  size_t(want.m_dwSampleLength) * 4),
                      0);
        }
    }
}

TEST_F(SeedUnitTest, LeavesAFilledUnitExactlyAsItWas)
{
    ASSERT_EQ(SeedUnit(folder).status, 0);
    auto before = FolderBytes(folder);
    ASSERT_FALSE(before.empty());

    ToolRun again = SeedUnit(folder);
    EXPECT_EQ(again.status, 0) << again.output;
    // A second run must report the unit as filled, write no program and leave every file
    // byte-identical.
    EXPECT_NE(again.output.find("already holds programs"), std::string::npos) << again.output;
    EXPECT_EQ(again.output.find("P-01"), std::string::npos) << again.output;
    EXPECT_EQ(FolderBytes(folder), before);
}

TEST_F(SeedUnitTest, LeavesAUnitWithOneOwnProgramAlone)
{
    // Program 49 gets a 1000-frame loop A named "mine" and goes through the device API. The
    // cleanup afterwards makes the tool's device start from disk.
    ReadProgram own(49, 0);
    CSampleInfo& info = own.program.GetSampleFile(0).m_cInfo;
    info.m_dwSampleLength = 1000;
    info.m_ucEmpty = 0;
    std::snprintf(info.m_szLoopName, sizeof info.m_szLoopName, "%s", "mine");
    own.program.SetSampleEmpty(0, false);
    ASSERT_TRUE(ZantUSBSendProgram(own.program, 63)) << ZantUSBGetLastError();
    ZantUSBCleanUp();

    ToolRun run = SeedUnit(folder);
    EXPECT_EQ(run.status, 0) << run.output;
    auto list = List();
    EXPECT_FALSE(list->programs[49].IsProgramEmpty());
    EXPECT_STREQ(list->programs[49].GetSampleFile(0).m_cInfo.m_szLoopName, "mine");
    for (int p = 0; p < 99; ++p) {
        EXPECT_EQ(list->programs[p].IsProgramEmpty(), p != 49) << "program " << p;
    }
}

TEST_F(SeedUnitTest, RefusesBadArgumentsAndAnUnusableFolder)
{
    const struct {
        std::string arguments;
        int status;
    } cases[] = {{"", 2}, {"''", 2}, {"a b", 2}};
    for (const auto& c : cases) {
        ToolRun run = SeedUnit(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_NE(run.output.find("usage: seed_unit"), std::string::npos) << run.output;
    }

    // A plain file where the flash folder, or a folder above it, should be:
    // nothing can be kept there, and the tool must not claim it was.
    std::ofstream(root + "/file") << "not a folder";
    // A plain file as the folder, or as a folder above it, must exit with 1 and name the path
    // after the "seed_unit: " prefix.
    for (const std::string& unusable : {root + "/file", root + "/file/unit"}) {
        ToolRun run = SeedUnit(unusable);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("seed_unit: " + unusable + ": "), std::string::npos) << run.output;
    }
}

}  // namespace
