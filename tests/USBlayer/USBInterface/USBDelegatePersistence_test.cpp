// The emulated unit keeps its programs in a folder: a program written in one
// run is read back by the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "CProgramFile.h"
#include "USBErrors.h"
#include "UnitRig.h"

namespace fs = std::filesystem;

namespace {

// Gives each loop its own byte pattern, so a loop read back into the wrong place would not match.
uint8_t Pattern(int loop, size_t at)
{
    return static_cast<uint8_t>(at ^ (loop * 77));
}

TEST(USBDelegatePersistence, ProgramsProtectionAndCustomGroupOutliveTheUnit)
{
    // The process id keeps runs that share the temporary folder apart; leftovers are removed
    // before the test and again at its end.
    const fs::path folder = fs::temp_directory_path() / ("vtpro-unit-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const stCustomGroup group{{2, 2, 2, 2, 2, 2}};
    // Loops B, D and E are empty, so the check below covers empty loops as well as full ones.
    ProgramWithSamples stored(21, group, {5000, 0, 300, 0, 0, 36'000}, Pattern);
    {
        // The first rig is destroyed at the end of this block before the second is made, so only
        // the folder can carry the program, its protection and the custom group across.
        UnitRig first;
        ASSERT_TRUE(first.programs.bind_folder(folder.string()));
        ASSERT_TRUE(first.Prepare());
        ASSERT_TRUE(first.device->SendProgram(stored.program, 63)) << USBErrors_get_error_string();
        ASSERT_TRUE(first.device->ProtectProgram(21, true));
        ASSERT_TRUE(first.device->SetCustomLoopGroup(stCustomGroup{{3, 6, 9, 12, 15, 18}}));
    }
    UnitRig second;
    ASSERT_TRUE(second.programs.bind_folder(folder.string()));
    ASSERT_TRUE(second.Prepare());
    ProgramWithSamples::Empty read(21, group);
    ASSERT_TRUE(second.device->GetProgram(21, read.program, 63)) << USBErrors_get_error_string();
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(read.program.m_bLoopEmpty[n], stored.program.m_bLoopEmpty[n]) << n;
        if (!read.program.m_bLoopEmpty[n]) {
            EXPECT_TRUE(SameSamples(read.program, stored.program, n)) << n;
        }
    }
    bool flags[99] = {};
    ASSERT_TRUE(second.device->GetProgramProtect(flags));
    EXPECT_TRUE(flags[21]);
    stCustomGroup custom{};
    ASSERT_TRUE(second.device->GetCustomLoopGroup(custom));
    // The last length written was 18, which is what the new unit read from the folder.
    EXPECT_EQ(custom.lengths[5], 18);
    fs::remove_all(folder);
}

}  // namespace
