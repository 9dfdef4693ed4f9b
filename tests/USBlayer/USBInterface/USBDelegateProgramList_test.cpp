// The program list against the emulated unit: whole programs per frame, each
// stored at its own number, with the unit's stored records of every version.
#include <gtest/gtest.h>

#include <vector>

#include "CProgramFile.h"
#include "USBErrors.h"
#include "USBMessageTable.h"
#include "UnitLoopRecord.h"
#include "UnitRig.h"

namespace {

// A non-empty loop record of the given version, as an older unit stored it.
std::vector<uint8_t> RawRecord(int program, int loop, int version, uint16_t program_field)
{
    // Begins from the unit's empty record for this slot and then clears byte 104, writes a sample
    // length of 1000, the given program field, FractLength 77 and a first custom length of 9.
    std::vector<uint8_t> rec = UnitLoopRecord::empty(program, loop);
    rec[104] = 0;
    UnitLoopRecord::put32(rec, 128, 1000);
    UnitLoopRecord::put16(rec, 117, program_field);
    UnitLoopRecord::put16(rec, 137, 77);  // FractLength
    UnitLoopRecord::put16(rec, 139, 9);   // first custom length
    // The version sits in the top two bits of byte 136; the record is then cut to 137, 139 or 151
    // bytes for versions 0, 1 and 2 or 3.
    rec[136] = static_cast<uint8_t>((version << 6) | 0x01);
    rec.resize(version == 0 ? 137 : version == 1 ? 139 : 151);
    return rec;
}

// A rig reset on construction, with a 99-entry list for GetProgramList to fill.
struct ListRig : UnitRig {
    ListRig() { EXPECT_TRUE(Prepare()); }
    CProgramFile list[99];
};

TEST(USBDelegateProgramList, ProgramsLandAtTheirNumbersAndEmptyOnesOverwriteNothing)
{
    ListRig rig;
    for (int p : {0, 40, 98}) {
        // Only programs 0, 40 and 98 hold anything, one loop record each, so every other entry
        // must come back empty.
        rig.programs.flash().loop(p, 2).record = RawRecord(p, 2, 2, static_cast<uint16_t>(p));
    }
    ASSERT_TRUE(rig.device->GetProgramList(rig.list)) << USBErrors_get_error_string();
    // Progress reaches 100 once the whole list has arrived.
    EXPECT_EQ(USBDelegate::progress, 100);
    for (int p = 0; p < 99; ++p) {
        SCOPED_TRACE(p);
        const bool stored = p == 0 || p == 40 || p == 98;
        EXPECT_EQ(rig.list[p].IsProgramEmpty(), !stored);
        if (stored) {
            EXPECT_EQ(rig.list[p].m_nProgramNumber, p);
            EXPECT_FALSE(rig.list[p].m_bLoopEmpty[2]);
            EXPECT_EQ(rig.list[p].GetSampleFile(2).m_cInfo.m_dwSampleLength, 1000u);
        }
    }
}

TEST(USBDelegateProgramList, RecordsOfEveryVersionAreRead)
{
    ListRig rig;
    for (int n = 0; n < 6; ++n) {
        rig.programs.flash().loop(5, n).record = RawRecord(5, n, n % 4, 5);  // versions 0, 1, 2, 3, 0, 1
    }
    ASSERT_TRUE(rig.device->GetProgramList(rig.list)) << USBErrors_get_error_string();
    const CProgramFile& p = rig.list[5];
    ASSERT_FALSE(p.IsProgramEmpty());
    // Versions 0 and 1 read as version 2 and version 3 stays 3. A version 0 record stops at byte
    // 137, before FractLength, which then reads as 0; a version 0 or 1 record stops before byte
    // 139, so the first custom length falls back to 4.
    const int versions[6] = {2, 2, 2, 3, 2, 2};
    const int fract[6] = {0, 77, 77, 77, 0, 77};
    const int custom[6] = {4, 4, 9, 9, 4, 4};
    for (int n = 0; n < 6; ++n) {
        const CSampleInfo& info = p.GetSampleFile(n).m_cInfo;
        EXPECT_EQ(info.GetVersion(), versions[n]) << n;
        EXPECT_EQ(info.m_wFractLength, fract[n]) << n;
        EXPECT_EQ(info.m_wCustomLengths[0], custom[n]) << n;
        EXPECT_EQ(info.m_dwSampleLength, 1000u) << n;
    }
}

TEST(USBDelegateProgramList, ProgramNumberWithoutAnEntryIsRefused)
{
    ListRig rig;
    // The record claims program 120, which has no entry among 0 to 98, so the whole list is
    // refused.
    rig.programs.flash().loop(6, 0).record = RawRecord(6, 0, 2, 120);
    EXPECT_FALSE(rig.device->GetProgramList(rig.list));
    EXPECT_EQ(USBErrors_get_error(), PROGRAM_DESERIALISE_FAILED);
}

TEST(USBDelegateProgramList, FrameThatDoesNotEndOnAWholeProgramIsRefused)
{
    // 906 is six 151-byte records, and a full frame holds four programs (3,624 bytes); one byte
    // short, ten over and 500 bytes each leave a program cut off.
    for (size_t size : {size_t(906 * 4 - 1), size_t(906 * 4 + 10), size_t(500)}) {
        SCOPED_TRACE(size);
        ListRig rig;
        rig.programs.inject(REQ_FULL_PROGRAM_INFO_LIST, UnitInjection::resize_payload(3, size));
        EXPECT_FALSE(rig.device->GetProgramList(rig.list));
        EXPECT_EQ(USBErrors_get_error(), PROGRAM_DESERIALISE_FAILED);
    }
}

TEST(USBDelegateProgramList, ProgressCountsProgramsAgainstTheAnnouncedNumber)
{
    struct Case {
        size_t frames_kept;
        int progress;
    };
    // Four programs a frame, 99 announced.
    for (const Case c : {Case{1, 4}, Case{13, 52}, Case{24, 96}}) {
        SCOPED_TRACE(c.frames_kept);
        ListRig rig;
        rig.programs.inject(REQ_FULL_PROGRAM_INFO_LIST, UnitInjection::keep_first(c.frames_kept));
        EXPECT_FALSE(rig.device->GetProgramList(rig.list));
        EXPECT_EQ(USBErrors_get_error(), INCOMPLETE_ANSWER);
        EXPECT_EQ(USBDelegate::progress, c.progress);
    }
}

TEST(USBDelegateProgramList, UnitThatAnnouncesNoProgramsGivesAnEmptyListAtOneHundred)
{
    ListRig rig;
    rig.list[3] = CProgramFile(3);
    rig.list[3].SetSampleEmpty(0, false);
    // One frame with Prog 0 and no payload announces zero programs; the list still completes at
    // 100 and clears entry 3, which was filled beforehand.
    rig.programs.inject(REQ_FULL_PROGRAM_INFO_LIST, UnitInjection([](std::vector<UnitFrame>& a) {
                            a.resize(1);
                            a[0].prog = 0;
                            a[0].payload.clear();
                        }));
    ASSERT_TRUE(rig.device->GetProgramList(rig.list)) << USBErrors_get_error_string();
    EXPECT_EQ(USBDelegate::progress, 100);
    EXPECT_TRUE(rig.list[3].IsProgramEmpty());
}

}  // namespace
