/*
 * Checks CSampleMemoryAllocator, which lays a program's six loops out as consecutive slices of one
 * block of 16-bit values and points each loop's m_pSampleData at its slice. A slice holds two
 * values per frame for beat quarters times 12000 plus 16800 frames, so a loop of 1 beat quarter
 * gets 57600 values. With its first argument true, Alloc copies existing sample data into the new
 * slices, whether it sits in separate buffers or in an earlier block. The tests rely on
 * AddressSanitizer to catch a block freed twice or used after it was freed.
 */
#include "CSampleMemoryAllocator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Gives the program's group and every loop's own custom lengths the same six values.
CProgramFile ProgramInGroup(int group, stCustomGroup custom = stCustomGroup{{4, 8, 16, 16, 32, 64}})
{
    CProgramFile program(5);
    program.Init(group, custom);
    for (int n = 0; n < 6; ++n) {
        for (int i = 0; i < 6; ++i) {
            program.GetSampleFile(n).m_cInfo.m_wCustomLengths[i] = static_cast<uint16_t>(custom.lengths[i]);
        }
    }
    return program;
}

TEST(CSampleMemoryAllocator, LaysGroup2OutSliceAfterSlice)
{
    CProgramFile program = ProgramInGroup(2);
    CSampleMemoryAllocator allocator(program);
    EXPECT_TRUE(allocator.Alloc(false, false));
    // Group 2's row 1,2,4,16,16,128 gives, for example, (128 * 12000 + 16800) * 2 = 3105600 values
    // for loop F; each start is the sum of the lengths before it.
    const uint32_t lengths[6] = {57600, 81600, 129600, 417600, 417600, 3105600};
    const uint32_t starts[6] = {0, 57600, 139200, 268800, 686400, 1104000};
    const short* block = allocator.GetBlock();
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(allocator.GetSliceLength(n), lengths[n]) << n;
        EXPECT_EQ(allocator.GetSliceStart(n), starts[n]) << n;
        EXPECT_EQ(program.GetSampleFile(n).m_pSampleData, block + starts[n]);
        EXPECT_EQ(program.GetSampleFile(n).m_cInfo.m_wID, n);
        EXPECT_EQ(program.GetSampleFile(n).m_cInfo.m_wProgram, 5);
    }
    // The loop's buffer length stays 1548000 frames, less than its slice holds.
    EXPECT_EQ(program.GetSampleFile(5).m_cInfo.m_dwBufferLength, 1548000u);
    // The last slice ends inside the block: write its final value.
    program.GetSampleFile(5).m_pSampleData[lengths[5] - 1] = 1;
}

TEST(CSampleMemoryAllocator, CustomLengthsUpTo351BeatQuartersFit)
{
    struct Case {
        stCustomGroup custom;
        bool fits;
    };
    // All beat quarters summed: 1+1+1+1+91+256 = 351, which gives (351 * 12000 + 6 * 16800) * 2 =
    // 8625600 values and fits the block, while 352 adds 24000 and does not.
    const Case cases[] = {
        {stCustomGroup{{1, 1, 1, 1, 91, 256}}, true},   // 351
        {stCustomGroup{{1, 1, 1, 1, 92, 256}}, false},  // 352
    };
    for (const Case& c : cases) {
        CProgramFile program = ProgramInGroup(0, c.custom);
        CSampleMemoryAllocator allocator(program);
        // When loop F does not fit, Alloc fails, yet loops A to E keep their slices.
        EXPECT_EQ(allocator.Alloc(false, false), c.fits);
        EXPECT_EQ(allocator.HasSlice(5), c.fits);
        EXPECT_EQ(program.GetSampleFile(5).m_pSampleData != nullptr, c.fits);
        EXPECT_LT(allocator.m_dwAllocatedLength, CSampleMemoryAllocator::BLOCK_VALUES);
        for (int n = 0; n < 5; ++n) {
            EXPECT_TRUE(allocator.HasSlice(n));
        }
    }
}

TEST(CSampleMemoryAllocator, LoopZeroWithoutSliceLeavesNoLoopASlice)
{
    // Loop A alone needs (400 * 12000 + 16800) * 2 = 9633600 values, which is more than the
    // 351-beat-quarter layout that still fits.
    CProgramFile program = ProgramInGroup(0, stCustomGroup{{400, 1, 1, 1, 1, 1}});
    CSampleMemoryAllocator allocator(program);
    EXPECT_FALSE(allocator.Alloc(false, true));
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(program.GetSampleFile(n).m_pSampleData, nullptr);
    }
    CSampleMemoryAllocator::FreeSampleData(program);  // nothing to free, nothing leaks
}

short* Filled(uint32_t frames, short seed)
{
    // A separate buffer of two values per frame, counting up from seed so that copied values can
    // be checked by position.
    short* p = new short[frames * 2];
    for (uint32_t i = 0; i < frames * 2; ++i) {
        p[i] = static_cast<short>(seed + i);
    }
    return p;
}

TEST(CSampleMemoryAllocator, CopyMovesSeparateBuffersAndFreesThem)
{
    CProgramFile program = ProgramInGroup(1);
    program.GetSampleFile(0).m_cInfo.m_dwSampleLength = 100;
    program.GetSampleFile(0).m_pSampleData = Filled(100, 10);
    program.GetSampleFile(3).m_cInfo.m_dwSampleLength = 50;
    program.GetSampleFile(3).m_pSampleData = Filled(50, 500);
    // Loop B has no buffer, so there is nothing to copy for it.
    program.GetSampleFile(1).m_pSampleData = nullptr;
    {
        CSampleMemoryAllocator allocator(program);
        EXPECT_TRUE(allocator.Alloc(true, true));
    }
    const short* a = program.GetSampleFile(0).m_pSampleData;
    const short* d = program.GetSampleFile(3).m_pSampleData;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[0], 10);
    EXPECT_EQ(a[199], 10 + 199);
    EXPECT_EQ(d[0], 500);
    EXPECT_EQ(d[99], 500 + 99);
    // The remaining count is reset to two values per frame: 50 frames give 100.
    EXPECT_EQ(program.GetSampleFile(3).m_nLengthRemaining, 100);
    CSampleMemoryAllocator::FreeSampleData(program);
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(program.GetSampleFile(n).m_pSampleData, nullptr);
    }
    // FreeSampleData has set every pointer to null, so the second call finds nothing to free.
    CSampleMemoryAllocator::FreeSampleData(program);  // a second call does nothing
}

TEST(CSampleMemoryAllocator, CopyOfLoopsSharingABlockFreesTheBlockOnce)
{
    CProgramFile program = ProgramInGroup(2);
    {
        CSampleMemoryAllocator first(program);
        first.Alloc(false, true);
    }
    for (int n = 0; n < 6; ++n) {
        // Loop C holds 3 frames, i.e. 6 values, so index 5 is its last copied value.
        program.GetSampleFile(n).m_cInfo.m_dwSampleLength = n == 2 ? 3 : 0;
    }
    program.GetSampleFile(2).m_pSampleData[5] = 77;
    program.SetLoopGroup(1, stCustomGroup{{4, 8, 16, 16, 32, 64}});
    {
        CSampleMemoryAllocator second(program);
        EXPECT_TRUE(second.Alloc(true, true));  // ASan reports a bad free here if inner pointers were freed
    }
    EXPECT_EQ(program.GetSampleFile(2).m_pSampleData[5], 77);
    CSampleMemoryAllocator::FreeSampleData(program);
}

TEST(CSampleMemoryAllocator, CopyNeverMovesMoreThanTheSliceHolds)
{
    CProgramFile program = ProgramInGroup(2);
    // Loop A's slice in group 2 holds 28800 frames; the sample is 10 frames longer.
    const uint32_t sliceFrames = 1 * 12000 + 16800;
    program.GetSampleFile(0).m_cInfo.m_dwSampleLength = sliceFrames + 10;
    program.GetSampleFile(0).m_pSampleData = Filled(sliceFrames + 10, 0);
    CSampleMemoryAllocator allocator(program);
    EXPECT_FALSE(allocator.Alloc(true, false));
    // Alloc fails, and the sample is cut to the slice, with 2 * 28800 = 57600 values remaining.
    EXPECT_EQ(program.GetSampleFile(0).m_cInfo.m_dwSampleLength, sliceFrames);
    EXPECT_EQ(program.GetSampleFile(0).m_nLengthRemaining, static_cast<int32_t>(2 * sliceFrames));
}

TEST(CSampleMemoryAllocator, InitAdoptsTheProgramsBlock)
{
    CProgramFile program = ProgramInGroup(0);
    {
        CSampleMemoryAllocator loader(program);
        loader.Alloc(false, true);
    }
    ASSERT_NE(program.GetSampleFile(0).m_pSampleData, nullptr);
    {
        CSampleMemoryAllocator owner;
        // Init takes ownership of the block the program's loops already point into.
        owner.Init(program);
        // A re-layout copies out of the adopted block before freeing it.
        program.GetSampleFile(1).m_cInfo.m_dwSampleLength = 2;
        // Index 3 lies within loop B's 2 frames, i.e. 4 values, so the copy carries it.
        program.GetSampleFile(1).m_pSampleData[3] = 31;
        EXPECT_TRUE(owner.Alloc(true, false));
        EXPECT_EQ(program.GetSampleFile(1).m_pSampleData[3], 31);
    }  // the owner frees the block; the holder must not
}

TEST(CSampleMemoryAllocator, InitOnTheBlockItOwnsKeepsIt)
{
    CProgramFile program = ProgramInGroup(1);
    CSampleMemoryAllocator owner(program);
    owner.Alloc(false, false);
    CProgramFile copy(program);  // e.g. kept to revert to
    // Re-initialising on a copy that points into the owner's own block does not free that block.
    owner.Init(copy);
    copy.GetSampleFile(5).m_pSampleData[0] = 5;  // still alive: ASan would report a use after free
    // Loop A's slice starts at the beginning of the block.
    EXPECT_EQ(owner.GetBlock(), copy.GetSampleFile(0).m_pSampleData);
}  // the owner frees it once

}  // namespace

namespace {

TEST(CSampleMemoryAllocator, ReLayingOutASharedBlockFreesItOnceWhateverTheLengthsSay)
{
    // The group changed after the layout and loop A was emptied, so neither
    // the loops' lengths nor their buffer lengths say where the slices lie:
    // only their addresses do. The others point inside the block and must
    // not be freed on their own.
    CProgramFile program = ProgramInGroup(0);
    {
        CSampleMemoryAllocator first(program);
        // ASSERT_TRUE ends the test if the first layout fails, since the later writes go through
        // its pointers.
        ASSERT_TRUE(first.Alloc(false, true));
    }
    program.GetSampleFile(2).m_pSampleData[0] = 77;
    // One frame makes loop C's first value part of its sample, so the re-layout must copy it.
    program.GetSampleFile(2).m_cInfo.m_dwSampleLength = 1;
    program.SetLoopGroup(2, stCustomGroup{{4, 8, 16, 16, 32, 64}});
    program.EraseSample(0);
    CSampleMemoryAllocator second(program);
    second.Alloc(true, true);
    EXPECT_EQ(program.GetSampleFile(2).m_pSampleData[0], 77);
    CSampleMemoryAllocator::FreeSampleData(program);
}

}  // namespace
