// The emulated unit's flash kept in a folder between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "UnitFlash.h"
#include "UnitLoopRecord.h"

namespace fs = std::filesystem;

namespace {

// The process id and test name keep folders of parallel runs and different tests apart. The folder
// is cleared but not created, so save must create it.
struct TempFolder {
    TempFolder()
        : path(fs::temp_directory_path() / ("vtpro-flash-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::remove_all(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
};

void Fill(UnitFlash& flash)
{
    // Later tests read this byte through UnitLoopRecord::empty_byte, expecting 0 for a loop set
    // this way and 1 for one never touched.
    UnitFlash::Loop& loop = flash.loop(17, 2);
    loop.record[104] = 0;
    UnitLoopRecord::put32(loop.record, 128, 3);
    loop.samples = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // A record shorter than the 151-byte default must come back at its own length.
    flash.loop(17, 5).record.resize(137);  // an old record is kept as it is
    flash.loop(17, 5).record[136] = 0x00;
    flash.set_protected(98, true);
    flash.custom_group() = {1, 2, 3, 4, 5, 255};
}

TEST(UnitFlash, SavedFlashLoadsBackTheSame)
{
    TempFolder folder;
    UnitFlash saved;
    Fill(saved);
    ASSERT_TRUE(saved.save(folder.path.string()));

    UnitFlash loaded;
    ASSERT_TRUE(loaded.load(folder.path.string()));
    for (int p = 0; p < UnitFlash::PROGRAMS; ++p) {
        for (int n = 0; n < UnitFlash::LOOPS; ++n) {
            EXPECT_EQ(loaded.loop(p, n).record, saved.loop(p, n).record);
            EXPECT_EQ(loaded.loop(p, n).samples, saved.loop(p, n).samples);
        }
    }
    EXPECT_EQ(loaded.protection_bitmap(), saved.protection_bitmap());
    EXPECT_EQ(loaded.custom_group(), saved.custom_group());
    // No temporary file may be left beside the saved ones.
    for (const auto& entry : fs::directory_iterator(folder.path)) {
        EXPECT_NE(entry.path().extension(), ".tmp");
    }
}

TEST(UnitFlash, DamagedProgramFileLeavesThatProgramEmptyAndTheRestLoaded)
{
    TempFolder folder;
    UnitFlash saved;
    Fill(saved);
    UnitFlash::Loop& other = saved.loop(3, 0);
    other.record[104] = 0;
    ASSERT_TRUE(saved.save(folder.path.string()));
    const fs::path damaged = folder.path / "program-17.bin";
    // Cutting five bytes from program 17's file leaves it short of what it declares.
    fs::resize_file(damaged, fs::file_size(damaged) - 5);

    UnitFlash loaded;
    EXPECT_FALSE(loaded.load(folder.path.string()));
    // Program 17's loop comes back empty, while program 3 and the custom group still load from
    // their own data.
    EXPECT_EQ(UnitLoopRecord::empty_byte(loaded.loop(17, 2).record), 1);
    EXPECT_TRUE(loaded.loop(17, 2).samples.empty());
    EXPECT_EQ(UnitLoopRecord::empty_byte(loaded.loop(3, 0).record), 0);
    EXPECT_EQ(loaded.custom_group()[5], 255);
}

TEST(UnitFlash, FileClaimingMoreThanItHoldsIsRefused)
{
    TempFolder folder;
    UnitFlash saved;
    ASSERT_TRUE(saved.save_program(folder.path.string(), 0));
    // The first loop's sample count, after magic, format, record length and record.
    std::fstream f(folder.path / "program-00.bin", std::ios::in | std::ios::out | std::ios::binary);
    // 4 + 1 + 4 + 151 = 160, so the default record is 151 bytes. The count written here promises
    // far more samples than the file holds.
    f.seekp(4 + 1 + 4 + 151);
    const char huge[4] = {'\xff', '\xff', '\xff', '\x7f'};
    f.write(huge, 4);
    f.close();
    UnitFlash loaded;
    EXPECT_FALSE(loaded.load(folder.path.string()));
}

TEST(UnitFlash, RecordClaimingMoreSamplesThanTheFlashHoldsIsRefused)
{
    // A read of such a loop would otherwise build gigabytes of filler.
    TempFolder folder;
    UnitFlash saved;
    UnitFlash::Loop& loop = saved.loop(5, 0);
    loop.record[104] = 0;
    // Offset 128 is where this record claims its sample count.
    UnitLoopRecord::put32(loop.record, 128, 0xFFFFFFFFu);
    ASSERT_TRUE(saved.save_program(folder.path.string(), 5));
    UnitFlash loaded;
    // Load fails and leaves the loop empty rather than filled.
    EXPECT_FALSE(loaded.load(folder.path.string()));
    EXPECT_EQ(UnitLoopRecord::empty_byte(loaded.loop(5, 0).record), 1);
}

TEST(UnitFlash, MissingFolderIsAnEmptyUnit)
{
    UnitFlash loaded;
    EXPECT_TRUE(loaded.load("/nonexistent/vtpro-flash"));
    // A missing folder is no error: load succeeds and the custom group keeps these defaults.
    EXPECT_EQ(loaded.custom_group(), (std::array<uint8_t, 6>{4, 8, 16, 16, 32, 64}));
}

}  // namespace
