/*
 * Checks the exported C functions of the WAV layer against real files that the sox command line
 * tool writes into a fresh temporary folder for each test. The fixture owns one CSampleFile and
 * the vector whose storage serves as its sample memory. Loop rebuilds both through MakeLoop.
 * NumberFrames then writes each frame's index into that memory, so FrameNumber can show where a
 * rotation moved it. The sample rate set through ZantWAVSetSampleRate and the last-error text both
 * persist between calls, so tests check the text after each kind of call and TearDown resets the
 * rate.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "CProgramFile.h"
#include "LoopHelpers.h"
#include "SoxTool.h"
#include "ZantWAV.h"

namespace {

class ZantWAVWAVFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = soxtool::MakeTempDir(); }

    void TearDown() override
    {
        // NaN is one of the values the rate test shows being treated as a rate never set, so the
        // next test again loads files at their own rate.
        ZantWAVSetSampleRate(std::numeric_limits<float>::quiet_NaN());
        std::filesystem::remove_all(m_dir);
    }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    // 16-bit stereo white noise made by sox.
    std::string Noise(const std::string& name, int rate, long frames)
    {
        const std::string path = Path(name);
        // EXPECT rather than ASSERT, since gtest's fatal assertions only compile in functions
        // returning void. The trailing s makes sox read the length as a count of sample frames.
        EXPECT_EQ(soxtool::Run({"sox", "-r", std::to_string(rate), "-n", "-b", "16", "-c", "2", "-e", "signed-integer",
                      path, "synth", std::to_string(frames) + "s", "whitenoise", "gain", "-6"}),
            0);
        return path;
    }


    // A loop of q beat quarters whose memory is exactly its BufferLength.
    CSampleFile& Loop(uint16_t beatQuarters) { return MakeLoop(m_loop, m_memory, beatQuarters); }

    // Numbers every frame of the loop's memory, so a rotation can be read
    // back from the first frame.
    void NumberFrames()
    {
        // Each frame holds two shorts, so the index is split into a remainder below 30,000 and a
        // quotient to fit signed 16-bit values; e.g. frame 46,500 is stored as 16,500 and 1.
        for (std::size_t i = 0; i < m_memory.size() / 2; ++i) {
            m_memory[2 * i] = static_cast<short>(i % 30000);
            m_memory[2 * i + 1] = static_cast<short>(i / 30000);
        }
    }

    // Inverse of NumberFrames: 16,500 + 30,000 × 1 gives back 46,500.
    long FrameNumber(std::size_t frame) const { return m_memory[2 * frame] + 30000L * m_memory[2 * frame + 1]; }

    std::filesystem::path m_dir;
    // Tests read the loop's samples back from this vector after each call, so its storage is the
    // loop's sample memory and must outlive m_loop's use.
    std::vector<short> m_memory;
    CSampleFile m_loop;
};

TEST_F(ZantWAVWAVFunctionsTest, TheWAVFunctionsAreExportedUnderTheirOwnNames)
{
    for (const char* name : {"ZantWAVSetSampleRate", "ZantWAVGetLastError", "ZantWAVIsWAVFile", "ZantWAVAnalyseWAVFile",
             "ZantWAVLoadSampleWAV", "ZantWAVSaveSampleWAV", "ZantWAVApplySyncOffset"}) {
        // RTLD_DEFAULT searches every object loaded into the process, so each name must be
        // exported under its plain C name, without C++ mangling.
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    }
    // The mangled name of a class method must find nothing.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "_ZN5WAVIO4LoadER11CSampleFile"), nullptr) << "the class stays inside";
}

TEST_F(ZantWAVWAVFunctionsTest, OnlyLoadsAndSavesTouchTheLastErrorText)
{
    const std::string good = Noise("good.wav", 48000, 24000);
    CSampleFile& loop = Loop(8);

    EXPECT_FALSE(ZantWAVLoadSampleWAV(Path("missing.wav").c_str(), loop));
    // A failed load sets the shared text, and the calls below are checked against it.
    EXPECT_STREQ(ZantWAVGetLastError(), "Failed to open WAV file");

    // Tests, analyses, the rate and the sync offset leave the text alone.
    float out[8];
    EXPECT_TRUE(ZantWAVIsWAVFile(good.c_str()));
    EXPECT_TRUE(ZantWAVAnalyseWAVFile(good.c_str(), out));
    EXPECT_FALSE(ZantWAVAnalyseWAVFile(Path("missing.wav").c_str(), out));
    ZantWAVSetSampleRate(96000.0f);
    // This call fails as well, and still the text is unchanged.
    EXPECT_FALSE(ZantWAVApplySyncOffset(loop));
    EXPECT_STREQ(ZantWAVGetLastError(), "Failed to open WAV file");

    EXPECT_TRUE(ZantWAVLoadSampleWAV(good.c_str(), loop));
    // A successful load clears the text to empty instead of keeping the old message.
    EXPECT_STREQ(ZantWAVGetLastError(), "");

    // There is no folder named no inside the temporary folder, so the file cannot be created.
    EXPECT_FALSE(ZantWAVSaveSampleWAV(loop, Path("no/folder.wav").c_str()));
    EXPECT_STREQ(ZantWAVGetLastError(), "Failed to create WAV data");
    EXPECT_TRUE(ZantWAVSaveSampleWAV(loop, Path("out.wav").c_str()));
    EXPECT_STREQ(ZantWAVGetLastError(), "");
}

TEST_F(ZantWAVWAVFunctionsTest, WithTheRateNeverSetA48kHzFileIsTakenAsItIs)
{
    const std::string path = Noise("noise.wav", 48000, 24000);
    CSampleFile& loop = Loop(8);
    ASSERT_TRUE(ZantWAVLoadSampleWAV(path.c_str(), loop)) << ZantWAVGetLastError();
    ASSERT_EQ(loop.m_cInfo.m_dwSampleLength, 24000u);
    const std::vector<short> expected = soxtool::Samples(path);
    // Equality with the values sox reads from the file shows no conversion or scaling at the
    // default rate.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), m_memory.begin()));
}

TEST_F(ZantWAVWAVFunctionsTest, ARateNoUnitCouldReportCountsAsUnknown)
{
    // 48,000 frames at 48 kHz: kept as they are at the default rate,
    // converted to 44,100 frames at a real rate of 88,200 (44.1 kHz audio).
    const std::string path = Noise("noise.wav", 48000, 48000);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        float rate;
        uint32_t frames;
    };
    // Per the expectations, the unit rate is twice the audio rate. 96,000 means 48 kHz audio,
    // matching the file, so 48,000 frames stay. 88,200 means 44.1 kHz, giving 48,000 × 44,100 /
    // 48,000 = 44,100. NaN, the infinities, zero, negatives, 1e30 and the other rows must leave
    // the count as at the default rate.
    for (const Row& row : {Row{nan, 48000}, Row{inf, 48000}, Row{-inf, 48000}, Row{0.0f, 48000}, Row{-96000.0f, 48000},
             Row{1.0f, 48000}, Row{15999.0f, 48000}, Row{384001.0f, 48000}, Row{1e30f, 48000}, Row{96000.0f, 48000},
             Row{88200.0f, 44100}}) {
        SCOPED_TRACE(row.rate);
        ZantWAVSetSampleRate(row.rate);
        // A new loop for each row, so one row's load cannot carry into the next.
        CSampleFile& loop = Loop(16);
        ASSERT_TRUE(ZantWAVLoadSampleWAV(path.c_str(), loop)) << ZantWAVGetLastError();
        EXPECT_EQ(loop.m_cInfo.m_dwSampleLength, row.frames);
    }
}

TEST_F(ZantWAVWAVFunctionsTest, TheSyncOffsetRotatesWithinTheLoop)
{
    struct Row {
        const char* what;
        uint16_t beatQuarters;
        uint32_t sampleLength;
        uint16_t sync;
        uint32_t beatClock;
        long firstFrame;  // the frame that comes first afterwards
    };
    // A BeatClock step is an eighth of a 12,000-frame quarter, 1,500 frames. (2^31 + 1) × 1,500
    // passes 2^32, and modulo 48,000 it leaves 1,500, so frame 46,500 comes first. 0xFFFFFFFF
    // leaves 31 × 1,500 = 46,500, putting frame 1,500 first.
    const std::vector<Row> rows = {
        // 2^31 + 1 eighths of 12,000 frames: the product needs 64 bits.
        {"large BeatClock", 4, 48000, 0, 0x80000001u, 46500},
        {"the largest BeatClock", 4, 48000, 0, 0xFFFFFFFFu, 1500},
        {"offset of two whole loops", 4, 48000, 64, 0, 0},
        {"Sync and BeatClock together", 4, 48000, 8, 4, 6000},
        // A length beyond the buffer rotates only the buffer's frames.
        {"SampleLength beyond BufferLength", 1, 48000, 4, 0, 12000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CSampleFile& loop = Loop(row.beatQuarters);
        NumberFrames();
        loop.m_cInfo.m_dwSampleLength = row.sampleLength;
        loop.m_cInfo.m_wSync = row.sync;
        loop.m_cInfo.m_dwBeatClock = row.beatClock;
        ASSERT_TRUE(ZantWAVApplySyncOffset(loop));
        // Only frames that SampleLength claims and the buffer also holds take part in the
        // rotation.
        const std::size_t held = std::min(row.sampleLength, loop.m_cInfo.m_dwBufferLength);
        EXPECT_EQ(FrameNumber(0), row.firstFrame);
        // A rotation keeps the order, so the last held frame is the one just before the new first,
        // wrapping at held; e.g. first 46,500 of 48,000 gives 46,499.
        EXPECT_EQ(FrameNumber(held - 1), (row.firstFrame + static_cast<long>(held) - 1) % static_cast<long>(held));
        EXPECT_EQ(loop.m_cInfo.m_dwSampleLength, row.sampleLength);
        // A successful call consumes the offset: Sync and BeatClock are cleared while SampleLength
        // is kept.
        EXPECT_EQ(loop.m_cInfo.m_wSync, 0);
        EXPECT_EQ(loop.m_cInfo.m_dwBeatClock, 0u);
    }
}

TEST_F(ZantWAVWAVFunctionsTest, TheSyncOffsetRefusesALoopWithNothingToMove)
{
    struct Row {
        const char* what;
        uint16_t beatQuarters;
        uint32_t sampleLength;
        bool withMemory;
    };
    for (const Row& row : {Row{"no beat quarters", 0, 48000, true}, Row{"no frames", 4, 0, true},
             Row{"no sample memory", 4, 48000, false}}) {
        SCOPED_TRACE(row.what);
        // A real four-quarter loop is built first and only the field under test is then spoiled,
        // so a refusal can only come from that field.
        CSampleFile& loop = Loop(4);
        NumberFrames();
        loop.m_cInfo.m_wNumBeatQuarters = row.beatQuarters;
        loop.m_cInfo.m_dwSampleLength = row.sampleLength;
        loop.m_cInfo.m_wSync = 8;
        loop.m_cInfo.m_dwBeatClock = 3;
        if (!row.withMemory) {
            loop.m_pSampleData = nullptr;
        }
        EXPECT_FALSE(ZantWAVApplySyncOffset(loop));
        // A refused call changes nothing: the offsets stay and frame 0 still holds number 0, so no
        // samples moved.
        EXPECT_EQ(loop.m_cInfo.m_wSync, 8);
        EXPECT_EQ(loop.m_cInfo.m_dwBeatClock, 3u);
        EXPECT_EQ(FrameNumber(0), 0);
    }
}

}  // namespace
