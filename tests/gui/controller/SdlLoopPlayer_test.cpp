// The loop player against SDL's dummy driver (plays nothing, keeps time) and
// its disk driver (writes what would be heard to a file), with WAV files
// written by libsndfile.
#include "SdlLoopPlayer.h"

#include <sndfile.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/log.h>

// With a session bus SDL's audio opens libdbus, which keeps process-lifetime
// allocations until dbus_shutdown; SDL leaves that to the program, and the
// program's GTK shares the library, so it is never called.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libdbus\n";
}

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Frames of the test sounds at 44.1 kHz: 0.1 s, four device buffers.
constexpr int SHORT_FRAMES = 4410;

// Counts what would reach the user as a log message or error dialog.
class CountingLog : public wxLog {
public:
    int messages = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++messages; }
};

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class SdlLoopPlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "loopplayer_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_previousLog = wxLog::SetActiveTarget(&m_log);
    }

    void TearDown() override
    {
        wxLog::SetActiveTarget(m_previousLog);
        EXPECT_EQ(m_log.messages, 0) << "the player logged a message";
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        fs::remove_all(m_dir);
    }

    // Writes frames of the given channels, rate and libsndfile format; value
    // gives each sample from its frame and channel.
    std::string Write(const std::string& name, int frames, int channels, int rate, int format,
                      const std::function<float(int, int)>& value)
    {
        const std::string path = (m_dir / name).string();
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        std::vector<float> samples;
        for (int f = 0; f < frames; ++f) {
            for (int c = 0; c < channels; ++c)
                samples.push_back(value(f, c));
        }
        sf_writef_float(file, samples.data(), frames);
        sf_close(file);
        return path;
    }

    // A 44.1 kHz 16-bit stereo WAV, as the file library exports loops, whose
    // every sample differs: left f + 1, right -(f + 1), in 16-bit steps.
    std::string WriteRamp(const std::string& name, int frames = SHORT_FRAMES)
    {
        return Write(name, frames, 2, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_16, [](int f, int c) { return Ramp(f, c); });
    }

    static float Ramp(int frame, int channel)
    {
        const float v = static_cast<float>(frame + 1) / 32768.0f;
        return channel == 0 ? v : -v;
    }

    // Lets the player write to a raw file what a sound card would play.
    std::string UseDiskDriver()
    {
        const std::string raw = (m_dir / "heard.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        return raw;
    }

    // What the disk driver wrote, from the first sound on (the device writes
    // silence before the first Play).
    static std::vector<float> Heard(const std::string& raw)
    {
        std::ifstream in(raw, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        std::size_t first = 0;
        while (first < samples.size() && samples[first] == 0.0f)
            ++first;
        return std::vector<float>(samples.begin() + static_cast<long>(first), samples.end());
    }

    fs::path m_dir;
    CountingLog m_log;
    wxLog* m_previousLog = nullptr;
};

TEST_F(SdlLoopPlayerTest, PlaysOnceUntilTheSoundEnds)
{
    SdlLoopPlayer player;
    ASSERT_TRUE(player.IsAvailable()) << player.GetUnavailableReason();
    EXPECT_FALSE(player.IsPlaying());

    ASSERT_TRUE(player.Play(WriteRamp("a.wav"), false)) << player.GetLastError();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }));
}

TEST_F(SdlLoopPlayerTest, LoopsUntilStopped)
{
    SdlLoopPlayer player;
    ASSERT_TRUE(player.Play(WriteRamp("a.wav"), true)) << player.GetLastError();
    // Ten times the sound's length.
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(player.IsPlaying());

    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SdlLoopPlayerTest, ANewSoundReplacesTheLoopThatPlays)
{
    SdlLoopPlayer player;
    ASSERT_TRUE(player.Play(WriteRamp("loop.wav"), true));
    ASSERT_TRUE(player.Play(WriteRamp("once.wav"), false));
    EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }));
}

TEST_F(SdlLoopPlayerTest, PlaysAgainAfterStop)
{
    SdlLoopPlayer player;
    const std::string path = WriteRamp("a.wav");
    ASSERT_TRUE(player.Play(path, true));
    player.Stop();
    ASSERT_TRUE(player.Play(path, false));
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(WaitFor([&] { return !player.IsPlaying(); }));
}

TEST_F(SdlLoopPlayerTest, AFileThatCannotPlayLeavesTheCurrentSoundAndSaysWhy)
{
    const std::string text = (m_dir / "notes.wav").string();
    std::ofstream(text) << "not a sound at all\n";
    const std::string aiff =
        Write("loop.aiff", 100, 2, 44100, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, [](int, int) { return 0.5f; });
    const std::string tooManyChannels =
        Write("wide.wav", 100, 12, 44100, SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, [](int, int) { return 0.5f; });
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {"", "No sound file was given"},       {(m_dir / "missing.wav").string(), "does not exist"},
        {text, "Cannot read the sound file"},  {aiff, "is not a WAV file"},
        {tooManyChannels, "cannot be played"},
    };

    SdlLoopPlayer player;
    ASSERT_TRUE(player.Play(WriteRamp("loop.wav"), true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(player.Play(c.path, false));
        EXPECT_NE(player.GetLastError().Find(c.error), wxNOT_FOUND) << player.GetLastError();
        EXPECT_TRUE(player.IsPlaying());
    }
    // The error is about the last call only.
    ASSERT_TRUE(player.Play(WriteRamp("next.wav"), true));
    EXPECT_TRUE(player.GetLastError().empty());
}

TEST_F(SdlLoopPlayerTest, OneShotIsHeardSampleForSampleThenSilence)
{
    const std::string raw = UseDiskDriver();
    const std::string path = WriteRamp("a.wav");
    {
        SdlLoopPlayer player;
        ASSERT_TRUE(player.IsAvailable()) << player.GetUnavailableReason();
        ASSERT_TRUE(player.Play(path, false));
        ASSERT_TRUE(WaitFor([&] { return !player.IsPlaying(); }));
        // Some silence after the end.
        std::this_thread::sleep_for(60ms);
    }
    const std::vector<float> heard = Heard(raw);
    ASSERT_GT(heard.size(), SHORT_FRAMES * 2u + 2);
    for (int f = 0; f < SHORT_FRAMES; ++f) {
        ASSERT_EQ(heard[f * 2], Ramp(f, 0)) << "frame " << f;
        ASSERT_EQ(heard[f * 2 + 1], Ramp(f, 1)) << "frame " << f;
    }
    for (std::size_t i = SHORT_FRAMES * 2u; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], 0.0f) << "sample " << i;
}

TEST_F(SdlLoopPlayerTest, LoopIsHeardWithoutGapsUntilStopped)
{
    const std::string raw = UseDiskDriver();
    const int frames = 500;
    const std::string path = WriteRamp("a.wav", frames);
    {
        SdlLoopPlayer player;
        ASSERT_TRUE(player.Play(path, true));
        std::this_thread::sleep_for(200ms);
        player.Stop();
        std::this_thread::sleep_for(60ms);
    }
    const std::vector<float> heard = Heard(raw);
    std::size_t f = 0;
    for (; f * 2 + 1 < heard.size() && heard[f * 2] != 0.0f; ++f) {
        ASSERT_EQ(heard[f * 2], Ramp(static_cast<int>(f % frames), 0)) << "frame " << f;
        ASSERT_EQ(heard[f * 2 + 1], Ramp(static_cast<int>(f % frames), 1)) << "frame " << f;
    }
    EXPECT_GT(f, 4u * frames) << "the loop should have come round several times";
    for (std::size_t i = f * 2; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], 0.0f) << "after Stop, sample " << i;
}

TEST_F(SdlLoopPlayerTest, OtherRatesAndChannelsAreConvertedToTheDevice)
{
    const std::string raw = UseDiskDriver();
    // 0.1 s of mono 8-bit at 22.05 kHz, a constant half scale.
    const std::string path =
        Write("mono.wav", 2205, 1, 22050, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, [](int, int) { return 0.5f; });
    {
        SdlLoopPlayer player;
        ASSERT_TRUE(player.Play(path, false)) << player.GetLastError();
        ASSERT_TRUE(WaitFor([&] { return !player.IsPlaying(); }));
        std::this_thread::sleep_for(60ms);
    }
    std::vector<float> heard = Heard(raw);
    while (!heard.empty() && heard.back() == 0.0f)
        heard.pop_back();
    const std::size_t frames = heard.size() / 2;
    EXPECT_NEAR(static_cast<double>(frames), 4410.0, 50.0);
    // Away from the resampler's edges both channels carry the file's level.
    for (std::size_t f = 100; f + 100 < frames; ++f) {
        ASSERT_NEAR(heard[f * 2], 0.5f, 0.01f) << "frame " << f;
        ASSERT_EQ(heard[f * 2], heard[f * 2 + 1]) << "frame " << f;
    }
}

TEST_F(SdlLoopPlayerTest, WithoutSoundOutputThePlayerSaysWhyAndDoesNoHarm)
{
    struct Case {
        const char* what;
        const char* driver;
        const char* diskFile;
    };
    const std::string unwritable = (m_dir / "no" / "such" / "folder.raw").string();
    const Case cases[] = {
        {"no such driver", "no-such-driver", nullptr},
        {"the device does not open", "disk", unwritable.c_str()},
    };
    const std::string path = WriteRamp("a.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        if (c.diskFile)
            setenv("SDL_DISKAUDIOFILE", c.diskFile, 1);
        SdlLoopPlayer player;
        EXPECT_FALSE(player.IsAvailable());
        const wxString reason = player.GetUnavailableReason();
        EXPECT_TRUE(reason.StartsWith("No sound output: ")) << reason;
        EXPECT_GT(reason.length(), wxStrlen("No sound output: ")) << reason;
        EXPECT_FALSE(player.Play(path, true));
        EXPECT_EQ(player.GetLastError(), reason);
        EXPECT_FALSE(player.IsPlaying());
        player.Stop();
    }
    // A player made afterwards, when output is there, works.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlLoopPlayer player;
    ASSERT_TRUE(player.IsAvailable()) << player.GetUnavailableReason();
    EXPECT_TRUE(player.Play(path, false));
}

}  // namespace
