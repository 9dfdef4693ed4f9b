/*
 * Checks CProgramFile, a program of six loops, through its public fields and calls. It covers the
 * defaults of a fresh program, and how Init and SetLoopGroup derive each loop's beat-quarter count
 * and frame lengths from a loop-group row or from the custom lengths. It also covers how the
 * program's emptiness follows its loops' flags, and how Swap, SetProgramNumber and SetSample keep
 * program-wide fields in step across the loops. A loop's frame length is its beat quarters times
 * 12000 plus 12000, so 4 beat quarters give 60000 frames.
 */
#include "CProgramFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a custom group from six lengths, given in loop order A to F.
stCustomGroup Custom(int a, int b, int c, int d, int e, int f)
{
    return stCustomGroup{{a, b, c, d, e, f}};
}

// Checks every field a fresh loop should hold; only m_wID depends on the loop index, and the
// default custom lengths equal the program's default custom group.
void ExpectDefaultLoop(const CSampleInfo& info, int n)
{
    EXPECT_STREQ(info.m_szLoopName, "Empty");
    EXPECT_EQ(info.m_wID, n);
    EXPECT_EQ(info.m_ucEmpty, 1);
    EXPECT_EQ(info.m_ucMute, 1);
    EXPECT_EQ(info.m_wRecTempo, 1200);
    EXPECT_EQ(info.m_wVolume, 15);
    EXPECT_EQ(info.m_ucConfig, 0x80);
    EXPECT_EQ(info.m_wNumBeatQuarters, 0);
    EXPECT_EQ(info.m_dwBufferLength, 0u);
    EXPECT_EQ(info.m_dwSampleLength, 0u);
    const uint16_t defaults[6] = {4, 8, 16, 16, 32, 64};
    EXPECT_EQ(std::memcmp(info.m_wCustomLengths, defaults, sizeof defaults), 0);
}

TEST(CProgramFile, DefaultProgramIsEmptyWithDefaultLoops)
{
    CProgramFile program;
    EXPECT_TRUE(program.IsProgramEmpty());
    EXPECT_EQ(program.m_nProgramNumber, 0);
    EXPECT_EQ(program.m_nLoopGroup, 0);
    const int32_t lengths[6] = {4, 8, 16, 16, 32, 64};
    EXPECT_EQ(std::memcmp(program.m_stCustomGroup.lengths, lengths, sizeof lengths), 0);
    // Each of the six loops starts flagged empty, with default info and no sample buffer.
    for (int n = 0; n < 6; ++n) {
        EXPECT_TRUE(program.m_bLoopEmpty[n]);
        ExpectDefaultLoop(program.GetSampleFile(n).m_cInfo, n);
        EXPECT_EQ(program.GetSampleFile(n).m_pSampleData, nullptr);
    }
}

TEST(CProgramFile, NumberedConstructorSetsEveryLoopsProgram)
{
    CProgramFile program(42);
    EXPECT_EQ(program.m_nProgramNumber, 42);
    for (int n = 0; n < 6; ++n) {
        // The constructor's number reaches every loop's own m_wProgram, not just the program.
        EXPECT_EQ(program.GetSampleFile(n).m_cInfo.m_wProgram, 42);
    }
}

struct GroupCase {
    int group;
    stCustomGroup custom;
    uint16_t beatQuarters[6];
};

TEST(CProgramFile, InitGivesLengthsOfTheGroup)
{
    // Group 0 takes the custom lengths as given, while groups 1 and 2 ignore them (all 1 here) and
    // take their own rows: 1,2,4,16,32,64 and 1,2,4,16,16,128.
    const GroupCase cases[] = {
        {0, Custom(4, 8, 16, 16, 32, 64), {4, 8, 16, 16, 32, 64}},
        {0, Custom(1, 1, 1, 1, 1, 1), {1, 1, 1, 1, 1, 1}},
        {1, Custom(1, 1, 1, 1, 1, 1), {1, 2, 4, 16, 32, 64}},
        {2, Custom(1, 1, 1, 1, 1, 1), {1, 2, 4, 16, 16, 128}},
        // A group the table does not hold takes the custom lengths instead
        // of reading past the table.
        {7, Custom(3, 3, 3, 3, 3, 3), {3, 3, 3, 3, 3, 3}},
    };
    for (const GroupCase& c : cases) {
        CProgramFile program;
        program.Init(c.group, c.custom);
        EXPECT_EQ(program.m_nLoopGroup, c.group);
        for (int n = 0; n < 6; ++n) {
            const CSampleInfo& info = program.GetSampleFile(n).m_cInfo;
            // Both buffer and sample length come from the beat quarters, e.g. 16 beat quarters
            // give 16 * 12000 + 12000 = 204000 frames.
            const uint32_t frames = c.beatQuarters[n] * 12000u + 12000u;
            EXPECT_EQ(info.m_wNumBeatQuarters, c.beatQuarters[n]) << "group " << c.group << " loop " << n;
            EXPECT_EQ(info.m_dwBufferLength, frames);
            EXPECT_EQ(info.m_dwSampleLength, frames);
            EXPECT_EQ(info.m_wLoopGroup, c.group);
            EXPECT_EQ(info.m_wID, n);
        }
    }
}

TEST(CProgramFile, InitGroup2GivesLoopFItsFullBuffer)
{
    CProgramFile program;
    program.Init(2, Custom(4, 8, 16, 16, 32, 64));
    EXPECT_EQ(program.GetSampleFile(5).m_cInfo.m_wNumBeatQuarters, 128);
    // 128 beat quarters give 128 * 12000 + 12000 = 1548000 frames.
    EXPECT_EQ(program.GetSampleFile(5).m_cInfo.m_dwBufferLength, 1548000u);
}

TEST(CProgramFile, SetLoopGroupChangesLengthsButNotBuffers)
{
    CProgramFile program;
    program.Init(0, Custom(4, 8, 16, 16, 32, 64));
    program.SetLoopGroup(2, Custom(2, 2, 2, 2, 2, 2));
    const CSampleInfo& f = program.GetSampleFile(5).m_cInfo;
    // The beat quarters follow group 2's row, but the buffer keeps group 0's 64 beat quarters: 64
    // * 12000 + 12000 = 780000 frames.
    EXPECT_EQ(f.m_wNumBeatQuarters, 128);
    EXPECT_EQ(f.m_dwBufferLength, 64u * 12000 + 12000);
    EXPECT_EQ(f.m_wLoopGroup, 2);
    // The new custom lengths are copied into the loop itself.
    for (uint16_t length : f.m_wCustomLengths) {
        EXPECT_EQ(length, 2);
    }
}

TEST(CProgramFile, EmptinessFollowsSetSampleEmptyAndEraseSample)
{
    CProgramFile program;
    program.GetSampleFile(2).m_cInfo.m_wLoopGroup = 1;
    // Marking a loop in use makes the program non-empty and takes the program's group from that
    // loop's m_wLoopGroup.
    program.SetSampleEmpty(2, false);
    EXPECT_FALSE(program.IsProgramEmpty());
    EXPECT_EQ(program.m_nLoopGroup, 1);

    // Marking the last loop empty keeps the program non-empty...
    program.SetSampleEmpty(2, true);
    EXPECT_FALSE(program.IsProgramEmpty());
    // 4 is loop C's entry in group 1's row rather than the default 0, so marking the loop empty
    // sets its length from the program's group.
    EXPECT_EQ(program.GetSampleFile(2).m_cInfo.m_wNumBeatQuarters, 4);

    // ...while erasing it judges all six flags.
    program.SetSampleEmpty(2, false);
    program.EraseSample(2);
    EXPECT_TRUE(program.IsProgramEmpty());
    EXPECT_TRUE(program.m_bLoopEmpty[2]);
    EXPECT_STREQ(program.GetSampleFile(2).m_cInfo.m_szLoopName, "Empty");
}

TEST(CProgramFile, UpdateCustomGroupTakesFirstNonEmptyLoop)
{
    CProgramFile program;
    // Only loop C is marked in use, so its custom lengths are the ones taken.
    CSampleInfo& c = program.GetSampleFile(2).m_cInfo;
    c.m_ucEmpty = 0;
    const uint16_t lengths[6] = {2, 3, 5, 7, 11, 13};
    std::memcpy(c.m_wCustomLengths, lengths, sizeof lengths);
    program.UpdateCustomGroup();
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(program.m_stCustomGroup.lengths[n], lengths[n]);
        EXPECT_EQ(program.GetSampleFile(n).m_cInfo.m_wNumBeatQuarters, lengths[n]);
        // For example, 13 beat quarters give 13 * 12000 + 12000 = 168000 frames.
        EXPECT_EQ(program.GetSampleFile(n).m_cInfo.m_dwBufferLength, lengths[n] * 12000u + 12000u);
    }

    c.m_ucEmpty = 1;
    program.m_stCustomGroup = Custom(9, 9, 9, 9, 9, 9);
    program.UpdateCustomGroup();
    // With no loop in use, the custom group becomes neither the 9s just set nor loop C's 13; 64 is
    // the default sixth length.
    EXPECT_EQ(program.m_stCustomGroup.lengths[5], 64);
}

TEST(CProgramFile, AssignmentAndSwapCarryEveryField)
{
    CProgramFile a(3);
    a.Init(1, Custom(1, 1, 1, 1, 1, 1));
    a.SetSampleEmpty(4, false);
    std::strcpy(a.GetSampleFile(4).m_cInfo.m_szLoopName, "kick");
    short samples[8] = {};
    // Only the address of this stack array is compared after the swap.
    a.GetSampleFile(4).m_pSampleData = samples;

    CProgramFile b(7);
    b.Swap(a);
    EXPECT_EQ(b.m_nProgramNumber, 3);
    EXPECT_EQ(b.m_nLoopGroup, 1);
    EXPECT_FALSE(b.IsProgramEmpty());
    EXPECT_FALSE(b.m_bLoopEmpty[4]);
    EXPECT_STREQ(b.GetSampleFile(4).m_cInfo.m_szLoopName, "kick");
    EXPECT_EQ(b.GetSampleFile(4).m_pSampleData, samples);
    EXPECT_EQ(a.m_nProgramNumber, 7);
    // The swap is two-way: a now holds b's fresh, empty state and number.
    EXPECT_TRUE(a.IsProgramEmpty());
}

TEST(CProgramFile, SetProgramNumberAndSetSampleKeepLoopsInStep)
{
    CProgramFile program;
    program.Init(2, Custom(4, 8, 16, 16, 32, 64));
    program.SetProgramNumber(12);
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(program.GetSampleFile(n).m_cInfo.m_wProgram, 12);
    }
    CSampleFile loop;
    loop.m_cInfo.m_wProgram = 80;
    loop.m_cInfo.m_wLoopGroup = 0;
    // SetSample replaces the incoming loop's program 80 and group 0 with the program's own 12 and
    // 2.
    program.SetSample(1, loop);
    EXPECT_EQ(program.GetSampleFile(1).m_cInfo.m_wProgram, 12);
    EXPECT_EQ(program.GetSampleFile(1).m_cInfo.m_wLoopGroup, 2);
    EXPECT_EQ(program.GetNumUsedSectors(), 0);
}

TEST(CProgramFileDeathTest, LoopIndexIsCheckedInEveryBuild)
{
    CProgramFile program;
    CSampleFile loop;
    // Both an index past the end and a negative one abort.
    EXPECT_DEATH(program.GetSampleFile(6), "nSample < 6");
    EXPECT_DEATH(program.SetSampleEmpty(-1, true), "nSample < 6");
    EXPECT_DEATH(program.SetSample(6, loop), "nSample < 6");
}

}  // namespace
