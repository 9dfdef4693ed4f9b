// A whole program, every loop at its full length and every sample byte a
// control byte on the wire, written to the emulated unit and read back:
// cleanly, and through line noise.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CProgramFile.h"
#include "USBErrors.h"
#include "UnitRig.h"

namespace {

// Six lengths adding up to 351 beat quarters: the most the block holds.
const stCustomGroup kLargest{{32, 32, 64, 64, 64, 95}};
const std::array<uint32_t, 6> kFull = {ProgramWithSamples::FULL, ProgramWithSamples::FULL, ProgramWithSamples::FULL,
                                       ProgramWithSamples::FULL, ProgramWithSamples::FULL, ProgramWithSamples::FULL};

uint8_t ControlBytes(int loop, size_t)
{
    return static_cast<uint8_t>(0xF0 + loop);
}

uint64_t SampleBytes(const CProgramFile& p)
{
    uint64_t n = 0;
    for (int i = 0; i < 6; ++i) {
        n += uint64_t(p.GetSampleFile(i).m_cInfo.m_dwSampleLength) * 4;
    }
    return n;
}

bool UnitHolds(const UnitRig& rig, const CProgramFile& p)
{
    for (int n = 0; n < 6; ++n) {
        const UnitFlash::Loop& loop = rig.programs.flash().loop(p.m_nProgramNumber, n);
        const size_t bytes = size_t(p.GetSampleFile(n).m_cInfo.m_dwSampleLength) * 4;
        if (loop.samples.size() != bytes || std::memcmp(loop.samples.data(), p.GetSampleFile(n).m_pSampleData, bytes)) {
            return false;
        }
    }
    return true;
}

TEST(USBDelegateFullProgram, WrittenAndReadBackByteIdentical)
{
    ProgramWithSamples full(7, kLargest, kFull, ControlBytes);
    ASSERT_EQ(SampleBytes(full.program), 17'136'000u);

    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    ASSERT_TRUE(rig.device->SendProgram(full.program, 63)) << USBErrors_get_error_string();
    EXPECT_TRUE(UnitHolds(rig, full.program));

    ProgramWithSamples::Empty read(7, kLargest);
    ASSERT_TRUE(rig.Prepare());
    ASSERT_TRUE(rig.device->GetProgram(7, read.program, 63)) << USBErrors_get_error_string();
    for (int n = 0; n < 6; ++n) {
        EXPECT_TRUE(SameSamples(read.program, full.program, n)) << n;
    }
}

// Either the whole program arrives unchanged, or the operation fails and
// says why; a success with different bytes is the one outcome not allowed.
TEST(USBDelegateFullProgram, LineNoiseNeverPassesForSuccess)
{
    ProgramWithSamples full(7, kLargest, kFull, ControlBytes);
    int successes = 0;
    // The densest noise defeats the resends (the unit gives frames up, the PC
    // gives up its own); the others are repaired.
    for (long every : {9'973L, 49'999L, 250'007L}) {
        SCOPED_TRACE(every);
        UnitRig rig(every);
        bool prepared = false;
        for (int attempt = 0; attempt < 3 && !prepared; ++attempt) {
            prepared = rig.Prepare();
        }
        ASSERT_TRUE(prepared);

        if (rig.device->SendProgram(full.program, 63)) {
            EXPECT_TRUE(UnitHolds(rig, full.program));
            ++successes;
        } else {
            EXPECT_LT(USBErrors_get_error(), 0);
            EXPECT_STRNE(USBErrors_get_error_string(), "No error");
            // Put it there for the read, as a successful earlier write would have.
            for (int n = 0; n < 6; ++n) {
                const CSampleFile& loop = full.program.GetSampleFile(n);
                std::vector<uint8_t> rec(151);
                unsigned char* p = rec.data();
                loop.Serialise(p);
                const uint8_t* data = reinterpret_cast<const uint8_t*>(loop.m_pSampleData);
                rig.programs.flash().loop(7, n) = {rec, {data, data + size_t(loop.m_cInfo.m_dwSampleLength) * 4}};
            }
        }

        ProgramWithSamples::Empty read(7, kLargest);
        prepared = false;
        for (int attempt = 0; attempt < 3 && !prepared; ++attempt) {
            prepared = rig.Prepare();
        }
        ASSERT_TRUE(prepared);
        if (rig.device->GetProgram(7, read.program, 63)) {
            for (int n = 0; n < 6; ++n) {
                EXPECT_TRUE(SameSamples(read.program, full.program, n)) << n;
            }
            ++successes;
        } else {
            EXPECT_LT(USBErrors_get_error(), 0);
            EXPECT_STRNE(USBErrors_get_error_string(), "No error");
        }
        EXPECT_GT(rig.noise->flips, 0);
    }
    EXPECT_GT(successes, 0);  // noise the link repairs, not only noise that wins
}

}  // namespace
