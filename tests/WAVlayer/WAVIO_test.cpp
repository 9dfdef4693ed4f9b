/*
 * Tests WAVIO's import, analysis and export of WAV files made by the sox command-line tool and,
 * for one format, by libsndfile. Each test gets a fresh temporary folder and a cleared error text.
 * A test builds a loop whose sample memory is exactly its buffer length, then calls Load, Analyse
 * or Save and checks the loop's fields, its memory and the WAVError text. Generated files are
 * first checked with soxi, so a fault in a helper shows before the code under test runs. A refused
 * or failed load must leave the loop's length, tempo, empty flag and memory exactly as they were.
 */
#include "WAVIO.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "CProgramFile.h"
#include "LoopHelpers.h"
#include "SoxTool.h"
#include "ZantWAV.h"
#include "ZantWAVState.h"

namespace {

// Exports scale with this reported rate. At this value 48,000 loop frames become 44,100 file
// frames. At 88,200 the same loop gives 48,000 file frames, which is 44,100 × 96,000 / 88,200.
constexpr float kUnitRate = 96000.0f;  // the unit's report: 48 kHz audio
// MakeLoop writes this value across the loop memory, so a cell that still holds it after a load
// was not written.
constexpr short kFill = 0x5A5A;

// Refused files open but have the wrong format, so Analyse still returns true and marks the format
// in out[0]. Unopenable paths make even Analyse fail.
enum class Verdict { Accepted, Refused, Unopenable };

// Sign changes of one channel: twice the frequency for each second.
int ZeroCrossings(const short* frames, uint32_t count, int channel)
{
    // Frames are interleaved stereo, so channel c of frame i sits at index 2 * i + c. A counter
    // starting at 1 compares each frame with the one before, and a count of 0 or 1 gives 0. One
    // second of a 1 kHz sine gives about 2,000 crossings.
    int crossings = 0;
    for (uint32_t i = 1; i < count; ++i) {
        // Zero counts as non-negative, so a run of exact zeros adds no crossing of its own.
        const bool before = frames[2 * (i - 1) + channel] < 0;
        const bool now = frames[2 * i + channel] < 0;
        crossings += before != now ? 1 : 0;
    }
    return crossings;
}

// The fixture holds one loop and its memory for the whole test. Each call to Loop rebuilds both,
// so table rows do not share state.
class WAVIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own folder, so fixed names such as "fifo.wav" cannot collide across
        // tests.
        m_dir = soxtool::MakeTempDir();
        // Clearing the error keeps a message left by an earlier test from satisfying a later
        // Error() check.
        ZantWAVClearError();
    }

    // remove_all also takes the FIFOs and folders that some rows create inside the folder.
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    // A file made by sox at a rate, with output format options, a length
    // ("48000s" is frames; "" makes a file without frames) and the synth
    // arguments; by default 1 kHz on the left and 500 Hz on the right.
    std::string Sox(const std::string& name, int rate, std::vector<std::string> format, const std::string& length,
        const std::vector<std::string>& synth = {"sine", "1000", "sine", "500"})
    {
        const std::string path = Path(name);
        // The rate belongs to the generated input, so that sox does not
        // resample and the length is counted at the file's rate.
        std::vector<std::string> args = {"sox", "-r", std::to_string(rate), "-n"};
        // The format options follow the "-n" input, so sox applies them to the output file.
        args.insert(args.end(), format.begin(), format.end());
        args.push_back(path);
        if (length.empty()) {
            // Trimming to zero length writes a valid header with no frames.
            args.insert(args.end(), {"trim", "0", "0"});
        } else {
            args.insert(args.end(), {"synth", length});
            args.insert(args.end(), synth.begin(), synth.end());
            // A gain of -6 dB halves the synthesized amplitude, which keeps the sines well below
            // 16-bit full scale.
            args.insert(args.end(), {"gain", "-6"});
        }
        EXPECT_EQ(soxtool::Run(args), 0) << name;
        return path;
    }

    // A 16-bit PCM stereo WAV file of the given rate and frame count.
    std::string Stereo16(const std::string& name, int rate, long frames,
        const std::vector<std::string>& synth = {"sine", "1000", "sine", "500"})
    {
        // A frame count of 0 selects the empty-file form. Any other count is passed as "Ns", which
        // sox reads as N samples per channel at the file's rate.
        const std::string path = Sox(name, rate, {"-b", "16", "-c", "2", "-e", "signed-integer"},
            frames == 0 ? "" : std::to_string(frames) + "s", synth);
        // soxi -s reports the frame count, which confirms the file holds exactly the frames the
        // test asks for.
        EXPECT_EQ(soxtool::Soxi("-s", path), std::to_string(frames)) << name;
        return path;
    }


    // A loop of q beat quarters whose memory is exactly its BufferLength, so
    // that a write past it is caught by the address sanitizer.
    CSampleFile& Loop(uint16_t beatQuarters) { return MakeLoop(m_loop, m_memory, beatQuarters, kFill); }

    // std::make_tuple copies m_memory along with the length, tempo and empty flag, so comparing
    // two snapshots reveals any change a load made to the samples.
    auto LoopState() const
    {
        const CSampleInfo& info = m_loop.m_cInfo;
        return std::make_tuple(info.m_dwSampleLength, info.m_wRecTempo, info.m_ucEmpty, m_memory);
    }

    // Each call builds a new WAVIO for the path. The rate argument is the one the unit reports,
    // not the file's rate.
    bool Load(const std::string& path, float rate = kUnitRate) { return WAVIO(path.c_str(), rate).Load(m_loop); }

    std::string Error() const { return WAVError; }

    std::filesystem::path m_dir;
    std::vector<short> m_memory;
    CSampleFile m_loop;
};

TEST_F(WAVIOTest, OnlySixteenBitPCMStereoWAVIsAccepted)
{
    struct Row {
        const char* what;
        Verdict verdict;
        std::function<std::string()> make;
    };
    auto sox = [&](const std::string& name, std::vector<std::string> format,
                   const std::vector<std::string>& synth = {"sine", "1000", "sine", "500"}) {
        return Sox(name, 48000, format, "0.5", synth);
    };
    // Each row builds its file lazily inside the loop, so SCOPED_TRACE names the row for any
    // failure raised while the file is made.
    const std::vector<Row> rows = {
        {"16-bit stereo", Verdict::Accepted, [&] { return Stereo16("ok.wav", 44100, 22050); }},
        {"8-bit", Verdict::Refused, [&] { return sox("u8.wav", {"-b", "8", "-c", "2", "-e", "unsigned-integer"}); }},
        {"24-bit", Verdict::Refused, [&] { return sox("s24.wav", {"-b", "24", "-c", "2"}); }},
        {"32-bit", Verdict::Refused, [&] { return sox("s32.wav", {"-b", "32", "-c", "2", "-e", "signed-integer"}); }},
        {"float", Verdict::Refused, [&] { return sox("f32.wav", {"-b", "32", "-c", "2", "-e", "floating-point"}); }},
        {"mono", Verdict::Refused, [&] { return sox("mono.wav", {"-b", "16", "-c", "1"}, {"sine", "1000"}); }},
        {"four channels", Verdict::Refused, [&] { return sox("quad.wav", {"-b", "16", "-c", "4"}); }},
        {"IMA ADPCM", Verdict::Refused, [&] { return sox("ima.wav", {"-c", "2", "-e", "ima-adpcm"}); }},
        {"MS ADPCM", Verdict::Refused, [&] { return sox("ms.wav", {"-c", "2", "-e", "ms-adpcm"}); }},
        {"AIFF named .wav", Verdict::Refused, [&] { return sox("aiff.wav", {"-t", "aiff", "-b", "16", "-c", "2"}); }},
        {"W64 named .wav", Verdict::Refused, [&] { return sox("w64.wav", {"-t", "w64", "-b", "16", "-c", "2"}); }},
        {"16-bit stereo WAVE_FORMAT_EXTENSIBLE", Verdict::Refused,
            [&] {
                // sox writes this form only for more channels or bits, so
                // libsndfile writes it here.
                const std::string path = Path("ext.wav");
                // libsndfile writes the WAVE_FORMAT_EXTENSIBLE header for SF_FORMAT_WAVEX even for
                // plain 16-bit stereo, so this row differs from the accepted one only in its
                // header form.
                SF_INFO info{};
                info.samplerate = 44100;
                info.channels = 2;
                info.format = SF_FORMAT_WAVEX | SF_FORMAT_PCM_16;
                SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
                EXPECT_NE(file, nullptr);
                const std::vector<short> frames(2 * 22050, 100);
                sf_writef_short(file, frames.data(), 22050);
                sf_close(file);
                return path;
            }},
        {"text named .wav", Verdict::Unopenable,
            [&] {
                // The file starts with "RIFF" but carries no valid WAV header after it.
                std::ofstream(Path("text.wav")) << "RIFF is not enough to make a WAV file\n";
                return Path("text.wav");
            }},
        {"missing file", Verdict::Unopenable, [&] { return Path("missing.wav"); }},
        {"folder", Verdict::Unopenable,
            [&] {
                std::filesystem::create_directory(Path("folder.wav"));
                return Path("folder.wav");
            }},
        {"FIFO (must not block)", Verdict::Unopenable,
            [&] {
                // No writer ever opens this FIFO, so an open that waits for one would hang the
                // test. The row checks that IsWAV, Analyse and Load all return.
                EXPECT_EQ(mkfifo(Path("fifo.wav").c_str(), 0600), 0);
                return Path("fifo.wav");
            }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = row.make();

        EXPECT_EQ(WAVIO(path.c_str(), kUnitRate).IsWAV(), row.verdict == Verdict::Accepted);

        // Every figure is preset to 7, so a figure the analysis does not write stays visibly
        // unchanged.
        float out[8] = {7, 7, 7, 7, 7, 7, 7, 7};
        const bool analysed = WAVIO(path.c_str(), kUnitRate).Analyse(out);
        EXPECT_EQ(analysed, row.verdict != Verdict::Unopenable);
        if (row.verdict == Verdict::Refused) {
            EXPECT_EQ(out[0], -10.0f);
            EXPECT_EQ(out[7], 7.0f) << "only the first figure marks an unusable format";
        }

        // A fresh loop and snapshot are taken per row. The error is cleared again so the message
        // checked below comes from Load alone, not from Analyse.
        Loop(4);
        const auto before = LoopState();
        ZantWAVClearError();
        const bool loaded = Load(path);
        EXPECT_EQ(loaded, row.verdict == Verdict::Accepted);
        if (row.verdict == Verdict::Accepted) {
            EXPECT_EQ(Error(), "");
        } else {
            // Refused and unopenable files give different messages, so the caller can tell a wrong
            // format from a file that could not be read.
            EXPECT_EQ(Error(), row.verdict == Verdict::Refused ? "16 bit stereo WAV format only" : "Failed to open WAV file");
            EXPECT_EQ(LoopState(), before);
        }
    }
}

TEST_F(WAVIOTest, EveryFileRateIsConvertedToTheUnitsAudioRate)
{
    // One second at each rate becomes one second at 48 kHz: 48,000 frames,
    // 240 BPM for 16 beat quarters, and both tones keep their pitch and side.
    for (int rate : {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 192000}) {
        SCOPED_TRACE(rate);
        // The frame count equals the rate, so every file lasts one second, from 8,000 frames at 8
        // kHz up to 192,000 frames at 192 kHz.
        const std::string path = Stereo16("r" + std::to_string(rate) + ".wav", rate, rate);
        CSampleFile& loop = Loop(16);
        ASSERT_TRUE(Load(path)) << Error();
        EXPECT_EQ(loop.m_cInfo.m_dwSampleLength, 48000u);
        // RecTempo is in tenths of a BPM. The tempo is 15 × beat quarters × 48,000 / frames, so 15
        // × 16 × 48,000 / 48,000 = 240.0 BPM, stored as 2400.
        EXPECT_EQ(loop.m_cInfo.m_wRecTempo, 2400);
        EXPECT_EQ(loop.m_cInfo.m_ucEmpty, 0);
        // The tolerance of 6 allows for the resampler's edge frames. Left keeps 1 kHz (about 2,000
        // crossings) and right keeps 500 Hz (about 1,000), so neither the pitch nor the channel
        // order changed.
        EXPECT_NEAR(ZeroCrossings(loop.m_pSampleData, 48000, 0), 2000, 6);
        EXPECT_NEAR(ZeroCrossings(loop.m_pSampleData, 48000, 1), 1000, 6);
    }
}

TEST_F(WAVIOTest, AFileAtTheAudioRateIsTakenSampleForSample)
{
    // White noise makes any reordering, scaling or resampling change the samples, which a sine
    // might hide.
    const std::string path = Stereo16("noise.wav", 48000, 24000, {"whitenoise"});
    CSampleFile& loop = Loop(8);
    ASSERT_TRUE(Load(path)) << Error();
    ASSERT_EQ(loop.m_cInfo.m_dwSampleLength, 24000u);
    const std::vector<short> expected = soxtool::Samples(path);
    // 24,000 stereo frames are 48,000 shorts.
    ASSERT_EQ(expected.size(), 48000u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), m_memory.begin()));
    // Index 48,000 is the first short past the loaded frames. The 8-quarter loop's buffer is
    // longer than that, so this cell must still hold the fill value.
    EXPECT_EQ(m_memory[48000], kFill) << "nothing written past the sample";
}

// The worked examples: one row each, every figure as the example gives it.
TEST_F(WAVIOTest, WorkedExamples)
{
    // Loads a file into a 4-beat-quarter loop: {accepted, SampleLength, RecTempo}.
    auto importInto4 = [&](int rate, long frames) {
        // In a 4-quarter loop the tempo is 60 × 48,000 / frames. So 12,000 frames give 240 BPM,
        // 48,000 give 60 and 28,800 give 100.
        const std::string path = Stereo16("x" + std::to_string(rate) + "_" + std::to_string(frames) + ".wav", rate, frames);
        CSampleFile& loop = Loop(4);
        const bool loaded = Load(path);
        // A refused load leaves MakeLoop's values in place. The 48,001-frame row shows this as
        // length 0 and tempo 1200.
        return std::vector<double>{loaded ? 1.0 : 0.0, double(loop.m_cInfo.m_dwSampleLength), double(loop.m_cInfo.m_wRecTempo)};
    };
    // Rotates a 4-beat-quarter loop of 48,000 numbered frames:
    // {result, number of the first frame afterwards, Sync, BeatClock}.
    auto syncOffset = [&](uint16_t sync, uint32_t beatClock) {
        CSampleFile& loop = Loop(4);
        // A short cannot hold 48,000, so each frame's number is split: left holds i mod 30,000 and
        // right holds i / 30,000. Frame 36,000 is therefore stored as 6,000 and 1.
        for (int i = 0; i < 48000; ++i) {
            m_memory[2 * i] = static_cast<short>(i % 30000);
            m_memory[2 * i + 1] = static_cast<short>(i / 30000);
        }
        loop.m_cInfo.m_dwSampleLength = 48000;
        loop.m_cInfo.m_wSync = sync;
        loop.m_cInfo.m_dwBeatClock = beatClock;
        // Per the rows below, Sync 8 brings frame 12,000 (one quarter of 48,000) to the front and
        // BeatClock 8 brings frame 36,000 to the front. Both fields then read 0.
        const bool applied = ZantWAVApplySyncOffset(loop);
        return std::vector<double>{applied ? 1.0 : 0.0, double(m_memory[0] + 30000 * m_memory[1]),
            double(loop.m_cInfo.m_wSync), double(loop.m_cInfo.m_dwBeatClock)};
    };
    struct Row {
        const char* example;
        std::function<std::vector<double>()> actual;
        std::vector<double> expected;
    };
    const std::vector<Row> rows = {
        {"analysis of 96,000 frames at 48 kHz",
            [&] {
                float out[8];
                const std::string path = Stereo16("two_seconds.wav", 48000, 96000);
                EXPECT_TRUE(WAVIO(path.c_str(), kUnitRate).Analyse(out));
                return std::vector<double>(out, out + 8);
            },
            {-1, -1, -1, 60, 120, 240, 0, 0}},
        {"12,000 frames at 48 kHz in one beat: 240 BPM", [&] { return importInto4(48000, 12000); }, {1, 12000, 2400}},
        {"48,000 frames at 48 kHz in one beat: 60 BPM", [&] { return importInto4(48000, 48000); }, {1, 48000, 600}},
        {"48,001 frames: under 60 BPM, refused", [&] { return importInto4(48000, 48001); }, {0, 0, 1200}},
        {"11,025 frames at 44.1 kHz become 12,000", [&] { return importInto4(44100, 11025); }, {1, 12000, 2400}},
        {"28,800 frames in one beat: exactly 100 BPM", [&] { return importInto4(48000, 28800); }, {1, 28800, 1000}},
        {"Sync 8: one beat quarter", [&] { return syncOffset(8, 0); }, {1, 12000, 0, 0}},
        {"BeatClock 8: three beat quarters", [&] { return syncOffset(0, 8); }, {1, 36000, 0, 0}},
        {"export of 48,000 frames at 48 kHz: 44,100 frames at 44.1 kHz",
            [&] {
                CSampleFile& loop = Loop(4);
                loop.m_cInfo.m_dwSampleLength = 48000;
                const std::string path = Path("export.wav");
                // The Save result feeds EXPECT_TRUE, so a failure is reported but the row still
                // reads whatever frame count the file holds.
                EXPECT_TRUE(WAVIO(path.c_str(), kUnitRate).Save(loop));
                return std::vector<double>{std::stod(soxtool::Soxi("-s", path))};
            },
            {44100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.example);
        EXPECT_EQ(row.actual(), row.expected);
    }
}

TEST_F(WAVIOTest, ARefusedImportLeavesTheLoopAsItWas)
{
    struct Row {
        const char* what;
        long frames;
        int rate;
        uint16_t beatQuarters;
        const char* error;
    };
    const std::vector<Row> rows = {
        {"longer than the buffer", 24001, 48000, 1, "WAV length too big"},
        {"longer than the buffer once converted", 22051, 44100, 1, "WAV length too big"},
        {"too slow, read as is", 48001, 48000, 4, "Tempo out of range (60-240 BPM)"},
        {"too fast, read as is", 11999, 48000, 4, "Tempo out of range (60-240 BPM)"},
        {"too slow once converted", 44200, 44100, 4, "Tempo out of range (60-240 BPM)"},
        {"no frames, read as is", 0, 48000, 4, "Tempo out of range (60-240 BPM)"},
        {"no frames, converted", 0, 44100, 4, "Tempo out of range (60-240 BPM)"},
        {"a rate the converter cannot reach", 1, 100, 4, "Failed to convert sample rate"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = Stereo16(std::to_string(row.rate) + "_" + std::to_string(row.frames) + ".wav", row.rate, row.frames);
        CSampleFile& loop = Loop(row.beatQuarters);
        // Distinctive values here make any overwrite by the refused load show in the snapshot
        // comparison.
        loop.m_cInfo.m_dwSampleLength = 100;
        loop.m_cInfo.m_wRecTempo = 1234;
        loop.m_cInfo.m_ucEmpty = 1;
        const auto before = LoopState();
        EXPECT_FALSE(Load(path));
        EXPECT_EQ(Error(), row.error);
        EXPECT_EQ(LoopState(), before);
    }
}

TEST_F(WAVIOTest, ALoopWithoutSampleMemoryTakesNothing)
{
    const std::string path = Stereo16("beat.wav", 48000, 12000);
    CSampleFile& loop = Loop(4);
    // With no sample memory, the load reports the same message as a file longer than the buffer.
    loop.m_pSampleData = nullptr;
    EXPECT_FALSE(Load(path));
    EXPECT_EQ(Error(), "WAV length too big");
}

TEST_F(WAVIOTest, ATruncatedFileGivesTheFramesItHolds)
{
    const std::string whole = Stereo16("whole.wav", 48000, 48000, {"whitenoise"});
    const std::string cut = Path("cut.wav");
    std::filesystem::copy_file(whole, cut);
    // The header size is the file size minus the data bytes, which are 48,000 frames × 4 bytes.
    const uintmax_t header = std::filesystem::file_size(whole) - 48000 * 4;
    // The cut keeps 25,000 whole frames plus 3 bytes of a partial frame.
    std::filesystem::resize_file(cut, header + 25000 * 4 + 3);  // the data chunk still claims 48,000

    CSampleFile& loop = Loop(4);
    ASSERT_TRUE(Load(cut)) << Error();
    // The partial frame is dropped, so the loop holds only the whole frames present.
    ASSERT_EQ(loop.m_cInfo.m_dwSampleLength, 25000u);
    EXPECT_EQ(loop.m_cInfo.m_wRecTempo, 1152);  // 15 x 4 x 48000 / 25000 = 115.2 BPM
    const std::vector<short> original = soxtool::Samples(whole);
    // 50,000 shorts are the 25,000 stereo frames that survived the cut.
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + 50000, m_memory.begin()));

    float out[8];
    ASSERT_TRUE(WAVIO(cut.c_str(), kUnitRate).Analyse(out));
    // Analysis measures the cut file's real length, not the header's claim, so it gives the same
    // 115.2 BPM as the load.
    EXPECT_FLOAT_EQ(out[2], 115.2f);
}

TEST_F(WAVIOTest, AnalysisOfAnEmptyFileFindsNoTempo)
{
    const std::string path = Stereo16("empty.wav", 48000, 0);
    EXPECT_TRUE(WAVIO(path.c_str(), kUnitRate).IsWAV());
    float out[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    ASSERT_TRUE(WAVIO(path.c_str(), kUnitRate).Analyse(out));
    // A valid header with no frames gives zero for all eight figures.
    EXPECT_EQ(std::vector<float>(out, out + 8), std::vector<float>(8, 0.0f));
}

TEST_F(WAVIOTest, AnExportIsAWholeSixteenBitStereo44kHzWAVFile)
{
    // A loop of one second of tones at 48 kHz, exported as the unit's audio
    // rate says: the file always holds the loop's whole duration.
    const std::string source = Stereo16("tones.wav", 48000, 48000);
    CSampleFile& loop = Loop(16);
    ASSERT_TRUE(Load(source)) << Error();

    struct Row {
        float rate;
        const char* frames;  // as soxi counts them
    };
    // The exported frame count scales inversely with the reported rate while the file's rate stays
    // 44,100. So 96,000 gives 44,100 frames, 88,200 gives 48,000 and 48,000 gives 88,200.
    for (const Row& row : {Row{96000.0f, "44100"}, Row{88200.0f, "48000"}, Row{48000.0f, "88200"}}) {
        SCOPED_TRACE(row.rate);
        const std::string path = Path("out.wav");
        ASSERT_TRUE(WAVIO(path.c_str(), row.rate).Save(loop)) << Error();
        EXPECT_EQ(soxtool::Soxi("-t", path), "wav");
        EXPECT_EQ(soxtool::Soxi("-r", path), "44100");
        EXPECT_EQ(soxtool::Soxi("-c", path), "2");
        EXPECT_EQ(soxtool::Soxi("-b", path), "16");
        EXPECT_EQ(soxtool::Soxi("-e", path), "Signed Integer PCM");
        EXPECT_EQ(soxtool::Soxi("-s", path), row.frames);
    }

    // At the unit's usual rate the tones keep their pitch.
    const std::string path = Path("pitch.wav");
    ASSERT_TRUE(WAVIO(path.c_str(), kUnitRate).Save(loop));
    const std::vector<short> samples = soxtool::Samples(path);
    // One second at 44.1 kHz is 44,100 stereo frames, or 88,200 shorts.
    ASSERT_EQ(samples.size(), 88200u);
    EXPECT_NEAR(ZeroCrossings(samples.data(), 44100, 0), 2000, 6);
    EXPECT_NEAR(ZeroCrossings(samples.data(), 44100, 1), 1000, 6);
}

TEST_F(WAVIOTest, ExportFailuresAreReported)
{
    CSampleFile& loop = Loop(4);
    loop.m_cInfo.m_dwSampleLength = 48000;

    // The folder does not exist, so the file cannot be created.
    EXPECT_FALSE(WAVIO(Path("no/such/folder.wav").c_str(), kUnitRate).Save(loop));
    EXPECT_EQ(Error(), "Failed to create WAV data");

    ZantWAVClearError();
    // A FIFO with no reader would block an ordinary open for writing, so Save must fail and
    // return.
    ASSERT_EQ(mkfifo(Path("fifo.wav").c_str(), 0600), 0);
    EXPECT_FALSE(WAVIO(Path("fifo.wav").c_str(), kUnitRate).Save(loop)) << "must not block on a FIFO";
    EXPECT_EQ(Error(), "Failed to create WAV data");

    // A loop that claims more frames than its buffer holds exports the
    // buffer and reads nothing past it.
    ZantWAVClearError();
    // A length far past the buffer checks that Save clamps to m_dwBufferLength.
    loop.m_cInfo.m_dwSampleLength = 0xFFFFFFFFu;
    ASSERT_TRUE(WAVIO(Path("huge.wav").c_str(), kUnitRate).Save(loop)) << Error();
    // The expected count is BufferLength × 44,100 / 48,000, within 2 frames for the resampler's
    // rounding.
    EXPECT_NEAR(std::stod(soxtool::Soxi("-s", Path("huge.wav"))), loop.m_cInfo.m_dwBufferLength * 44100.0 / 48000.0, 2.0);
}

TEST_F(WAVIOTest, AShortWriteIsReported)
{
    CSampleFile& loop = Loop(4);
    loop.m_cInfo.m_dwSampleLength = 48000;
    // A file size limit makes the write stop part way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // 64 KiB is well under the roughly 176 KB that 44,100 frames × 4 bytes need, so the write
    // stops part way.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = WAVIO(Path("short.wav").c_str(), kUnitRate).Save(loop);
    // The old limit is restored before any check, so a failed expectation cannot leave the small
    // limit in force for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Error(), "WAV write length mismatch");
}

}  // namespace
