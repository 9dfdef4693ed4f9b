// Protection, the custom loop group, flash usage and erasing, against the
// emulated unit.
#include <gtest/gtest.h>

#include <vector>

#include "CProgramFile.h"
#include "USBErrors.h"
#include "USBMessageTable.h"
#include "UnitLoopRecord.h"
#include "UnitRig.h"

namespace {

// A loop of frames frames planted straight into the unit's flash.
void PlantLoop(UnitProgramHandler& unit, int program, int loop, uint32_t frames)
{
    // Rewrites one loop's record and samples directly in the emulated flash, bypassing the
    // delegate, so that later calls see this state only through the unit's own answers: the record
    // starts empty, byte 104 is cleared and the frame count is written at offsets 100 and 128.
    UnitFlash::Loop& l = unit.flash().loop(program, loop);
    l.record = UnitLoopRecord::empty(program, loop);
    l.record[104] = 0;  // holds a sample
    UnitLoopRecord::put32(l.record, 100, frames);
    UnitLoopRecord::put32(l.record, 128, frames);
    // Four sample bytes per frame: 1,000,000 frames give 4,000,000 bytes, the 4 MB per loop that
    // the flash-usage test counts.
    l.samples.assign(size_t(frames) * 4, 0x11);
}

TEST(USBDelegateSettings, ProtectionBitmapMarksExactlyTheProtectedPrograms)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    ASSERT_TRUE(rig.device->ProtectProgram(98, true));
    // Program 98 is 12 * 8 + 2, so the bitmap packs eight programs per byte, the lowest program in
    // the lowest bit.
    EXPECT_EQ(rig.programs.flash().protection_bitmap()[12], 0x04);  // byte 12, bit 2

    // Every flag starts true, so a flag the call failed to write would show up below as a wrong
    // true.
    bool flags[99];
    std::fill(std::begin(flags), std::end(flags), true);
    ASSERT_TRUE(rig.device->GetProgramProtect(flags));
    for (int i = 0; i < 99; ++i) {
        EXPECT_EQ(flags[i], i == 98) << i;
    }

    // Setting 0 and clearing 98 checks both directions, leaving program 0 as the only protected
    // one.
    ASSERT_TRUE(rig.device->ProtectProgram(0, true));
    ASSERT_TRUE(rig.device->ProtectProgram(98, false));
    ASSERT_TRUE(rig.device->GetProgramProtect(flags));
    for (int i = 0; i < 99; ++i) {
        EXPECT_EQ(flags[i], i == 0) << i;
    }
}

TEST(USBDelegateSettings, ProtectionBitmapOfAnyOtherSizeIsRefusedAndChangesNoFlag)
{
    // 99 programs fill 13 bytes; 12 and 14 sit on either side of that, while 0 and 100 are far
    // from it.
    for (int size : {0, 12, 14, 100}) {
        SCOPED_TRACE(size);
        // A fresh rig per size, so one case's injection cannot carry into the next.
        UnitRig rig;
        ASSERT_TRUE(rig.Prepare());
        rig.programs.inject(REQ_GET_ALL_PROGRAM_PROTECT, UnitInjection::resize_payload(0, size, 0xFF));
        bool flags[99] = {};
        EXPECT_FALSE(rig.device->GetProgramProtect(flags));
        EXPECT_EQ(USBErrors_get_error(), BAD_PAYLOAD_LENGTH);
        // No flag may be set: a refused bitmap must not be applied even in part.
        EXPECT_EQ(std::count(std::begin(flags), std::end(flags), true), 0);
    }
}

TEST(USBDelegateSettings, CustomGroupTravelsAsOneLowByteALength)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    const stCustomGroup defaults{{4, 8, 16, 16, 32, 64}};
    ASSERT_TRUE(rig.device->SetCustomLoopGroup(defaults));
    // Each length goes out as a single byte.
    EXPECT_EQ(rig.Accepted(REQ_CUSTOM_GROUP_SET).back().payload,
              (std::vector<uint8_t>{0x04, 0x08, 0x10, 0x10, 0x20, 0x40}));

    // 300 is 0x12C and 256 is 0x100, so only their low bytes, 0x2C and 0x00, are sent.
    const stCustomGroup wide{{300, 1, 2, 255, 256, 128}};
    ASSERT_TRUE(rig.device->SetCustomLoopGroup(wide));
    EXPECT_EQ(rig.Accepted(REQ_CUSTOM_GROUP_SET).back().payload,
              (std::vector<uint8_t>{0x2C, 0x01, 0x02, 0xFF, 0x00, 0x80}));

    stCustomGroup got{};
    ASSERT_TRUE(rig.device->GetCustomLoopGroup(got));
    // Reading back yields the cut values the unit stored, 44 and 0, not 300 and 256.
    const int expected[6] = {44, 1, 2, 255, 0, 128};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(got.lengths[n], expected[n]);
    }
}

TEST(USBDelegateSettings, CustomGroupOfAnyOtherSizeIsRefusedAndChangesNothing)
{
    for (int size : {0, 5, 7, 12}) {
        SCOPED_TRACE(size);
        UnitRig rig;
        ASSERT_TRUE(rig.Prepare());
        rig.programs.inject(REQ_CUSTOM_GROUP_GET, UnitInjection::resize_payload(0, size));
        // Seeded with nines so that a write by the refused call would show in lengths[0].
        stCustomGroup got{{9, 9, 9, 9, 9, 9}};
        EXPECT_FALSE(rig.device->GetCustomLoopGroup(got));
        EXPECT_EQ(USBErrors_get_error(), BAD_PAYLOAD_LENGTH);
        EXPECT_EQ(got.lengths[0], 9);
    }
}

TEST(USBDelegateSettings, FlashUsageIsTheUnitsPercent)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    // Starts at -1 so that a call which wrote nothing fails the check.
    int percent = -1;
    ASSERT_TRUE(rig.device->GetFlashUsage(percent));
    EXPECT_EQ(percent, 1);  // the records alone, rounded up

    // Sixty loops of 4,000,000 bytes each, 240,000,000 bytes in all, make the emulated unit report
    // 15.
    for (int p = 0; p < 10; ++p) {
        for (int n = 0; n < 6; ++n) {
            PlantLoop(rig.programs, p, n, 1'000'000);  // 4 MB a loop, 240 MB in all
        }
    }
    ASSERT_TRUE(rig.device->GetFlashUsage(percent));
    EXPECT_EQ(percent, 15);

    // Replacing the prog field of the first answer frame with 37 shows that the delegate reports
    // the unit's number as sent, rather than computing one itself.
    rig.programs.inject(REQ_FLASH_USAGE_PERCENT, UnitInjection([](std::vector<UnitFrame>& a) { a[0].prog = 37; }));
    ASSERT_TRUE(rig.device->GetFlashUsage(percent));
    EXPECT_EQ(percent, 37);
}

TEST(USBDelegateSettings, EraseAllReportsItsPercentToTheEndAndSparesProtectedPrograms)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    PlantLoop(rig.programs, 1, 0, 100);
    PlantLoop(rig.programs, 2, 3, 100);
    // Protecting program 2 must keep its planted loop through the erase, while program 1's loop is
    // emptied.
    ASSERT_TRUE(rig.device->ProtectProgram(2, true));
    // The erase answer is forced into three frames whose prog fields 10, 50 and 100 are the
    // progress steps; the last one leaves USBDelegate::progress at 100.
    rig.programs.inject(REQ_ERASE_ALL, UnitInjection([](std::vector<UnitFrame>& a) {
                            a.resize(3);
                            a[0].prog = 10;
                            a[1].prog = 50;
                            a[2].prog = 100;
                        }));
    ASSERT_TRUE(rig.device->EraseAllPrograms()) << USBErrors_get_error_string();
    EXPECT_EQ(USBDelegate::progress, 100);
    // empty_byte reads 1 for the erased loop and 0 for the loop in the protected program.
    EXPECT_EQ(UnitLoopRecord::empty_byte(rig.programs.flash().loop(1, 0).record), 1);
    EXPECT_EQ(UnitLoopRecord::empty_byte(rig.programs.flash().loop(2, 3).record), 0);
}

TEST(USBDelegateSettings, EraseThatStopsShortOfAHundredIsIncomplete)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    // Keeping only the first two answer frames leaves progress at 50, and an erase whose answer
    // never reaches 100 fails as INCOMPLETE_ANSWER.
    rig.programs.inject(REQ_ERASE_PROGRAM, UnitInjection::keep_first(2));
    EXPECT_FALSE(rig.device->EraseProgram(4));
    EXPECT_EQ(USBErrors_get_error(), INCOMPLETE_ANSWER);
    EXPECT_EQ(USBDelegate::progress, 50);
}

TEST(USBDelegateSettings, EraseProgramAndLoopEmptyOnlyWhatTheyName)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    for (int n = 0; n < 6; ++n) {
        PlantLoop(rig.programs, 7, n, 50);
        PlantLoop(rig.programs, 8, n, 50);
    }
    // Only loop 4 of program 7 is erased while every loop of program 8 goes, so program 7 stays
    // non-empty.
    ASSERT_TRUE(rig.device->EraseSample(7, 4));
    ASSERT_TRUE(rig.device->EraseProgram(8));
    CProgramFile seven, eight;
    // Reading both programs back checks what the unit's flash holds after the two erases.
    ASSERT_TRUE(rig.device->GetProgramInfo(7, seven, 63));
    ASSERT_TRUE(rig.device->GetProgramInfo(8, eight, 63));
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(seven.m_bLoopEmpty[n], n == 4) << n;
        EXPECT_TRUE(eight.m_bLoopEmpty[n]) << n;
    }
    EXPECT_FALSE(seven.IsProgramEmpty());
    EXPECT_TRUE(eight.IsProgramEmpty());
}

}  // namespace
