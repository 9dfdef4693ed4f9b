/*
 * Plays WAV files through one SDL audio device, opened when the player is made, in a fixed float
 * format of 44.1 kHz stereo. Play first decodes the whole file with libsndfile and converts it
 * with SDL's converter, and only then swaps it into the shared buffer under m_lock. The audio
 * thread's callback copies from that buffer, wraps it when looping and writes silence past its
 * end. Errors are kept as text: the unavailable reason from construction and the last error from
 * Play.
 */
#include "SdlLoopPlayer.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include <wx/filefn.h>
#include <wx/intl.h>

namespace {

// Frames read from the file per step.
constexpr sf_count_t FRAMES_PER_STEP = 4096;
// SDL converts up to eight channels; more are refused before any buffer is
// sized by the file's channel count.
constexpr int MAX_CHANNELS = 8;
// About 23 ms at 44.1 kHz: short enough that a new loop starts at once.
constexpr Uint16 DEVICE_FRAMES = 1024;

// Lets unique_ptr close the libsndfile handle on every return path of Load, including the failure
// returns.
struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

bool IsWAVContainer(int format)
{
    // Only the container bits of libsndfile's format value are compared, so any encoding inside a
    // WAV, WAVEX or RF64 container passes.
    const int container = format & SF_FORMAT_TYPEMASK;
    return container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX || container == SF_FORMAT_RF64;
}

wxString SdlError()
{
    return wxString::FromUTF8(SDL_GetError());
}

enum class ReadResult { Read, Failed, TooLong };

// Reads every frame as interleaved float samples. The buffer grows with what
// the file really holds, not with the length its header claims.
ReadResult ReadSamples(SNDFILE* file, int channels, std::size_t maxSamples, std::vector<float>& samples)
{
    // One step's buffer holds FRAMES_PER_STEP frames of every channel; for stereo that is 4096 × 2
    // = 8192 floats.
    std::vector<float> step(static_cast<std::size_t>(FRAMES_PER_STEP * channels));
    sf_count_t frames = 0;
    while ((frames = sf_readf_float(file, step.data(), FRAMES_PER_STEP)) > 0) {
        const std::size_t count = static_cast<std::size_t>(frames * channels);
        // The check comes before the insert, so samples never grows past maxSamples; a longer file
        // is reported as too long, not cut short.
        if (samples.size() + count > maxSamples)
            return ReadResult::TooLong;
        samples.insert(samples.end(), step.begin(), step.begin() + static_cast<long>(count));
    }
    // sf_readf_float returns 0 both at the end of the file and on an error; sf_error tells the two
    // apart.
    return sf_error(file) == SF_ERR_NO_ERROR ? ReadResult::Read : ReadResult::Failed;
}

}  // namespace

SdlLoopPlayer::SdlLoopPlayer()
{
    // The program handles its own signals; SDL must not turn Ctrl+C into an
    // event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // On failure m_sdlStarted stays false, so the destructor does not quit a subsystem that was
    // never started.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_unavailableReason = wxString::Format(_("No sound output: %s"), SdlError());
        return;
    }
    m_sdlStarted = true;
    // A device that will not open leaves the audio subsystem started; the destructor still quits
    // it, because m_sdlStarted is already true.
    if (!OpenDevice())
        m_unavailableReason = wxString::Format(_("No sound output: %s"), SdlError());
}

SdlLoopPlayer::~SdlLoopPlayer()
{
    // Closing waits for the audio thread, so it never sees a dead player.
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    if (m_sdlStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // SDL is shut down completely only when no subsystem is still initialized, by this player or
    // by any other code.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

bool SdlLoopPlayer::OpenDevice()
{
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    // With DEVICE_FRAMES frames of CHANNELS floats, each callback asks for 1024 × 2 = 2048 floats,
    // which is 8192 bytes.
    wanted.freq = RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = CHANNELS;
    wanted.samples = DEVICE_FRAMES;
    wanted.callback = &SdlLoopPlayer::AudioCallback;
    // The callback gets this player back as userdata; the player must outlive the device, which
    // the destructor ensures by closing the device first.
    wanted.userdata = this;
    // No format changes allowed: SDL converts to whatever the hardware takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    // SDL opens a device paused, so nothing is requested from Fill until Play unpauses it.
    return m_device != 0;
}

bool SdlLoopPlayer::IsAvailable() const
{
    return m_device != 0;
}

wxString SdlLoopPlayer::GetUnavailableReason() const
{
    return m_unavailableReason;
}

bool SdlLoopPlayer::Play(const wxString& wavPath, bool looping)
{
    if (!IsAvailable())
        return Fail(m_unavailableReason);
    std::vector<float> samples;
    // Decoding happens before the lock is taken, so the audio thread keeps playing the old sound
    // during a slow load; if loading fails, the old sound goes on untouched.
    if (!Load(wavPath, samples))
        return false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_samples.swap(samples);
        // Each Play starts the new sound from its first sample, even when it is the same file.
        m_position = 0;
        m_looping = looping;
        m_playing = true;
    }
    // samples now holds the previous sound, freed here outside the lock.
    SDL_PauseAudioDevice(m_device, 0);
    // Only a successful Play clears the last error; a failed one leaves its own message there.
    m_lastError.clear();
    return true;
}

void SdlLoopPlayer::Stop()
{
    if (!IsAvailable())
        return;
    // The samples are swapped out under the lock and freed when released goes out of scope, after
    // the lock is released.
    std::vector<float> released;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_samples.swap(released);
        m_position = 0;
        m_playing = false;
    }
    // m_playing is already false, so even a callback that runs before the pause takes effect
    // writes only silence.
    SDL_PauseAudioDevice(m_device, 1);
}

bool SdlLoopPlayer::IsPlaying() const
{
    // The lock is needed because the audio thread clears m_playing when a sound that does not loop
    // reaches its end.
    std::lock_guard<std::mutex> lock(m_lock);
    return m_playing;
}

wxString SdlLoopPlayer::GetLastError() const
{
    return m_lastError;
}

bool SdlLoopPlayer::Fail(const wxString& error)
{
    m_lastError = error;
    return false;
}

bool SdlLoopPlayer::Load(const wxString& wavPath, std::vector<float>& samples)
{
    if (wavPath.empty())
        return Fail(_("No sound file was given"));
    if (!wxFileExists(wavPath))
        return Fail(wxString::Format(_("The sound file %s does not exist"), wavPath));
    SF_INFO info;
    // libsndfile reads the format of an opened file into info and expects the structure zeroed on
    // input when reading.
    std::memset(&info, 0, sizeof info);
    SndFilePtr file(sf_open(wavPath.fn_str(), SFM_READ, &info));
    if (!file) {
        // With a null handle, sf_strerror reports the error of the last failed sf_open.
        return Fail(wxString::Format(_("Cannot read the sound file %s: %s"), wavPath,
                                     wxString::FromUTF8(sf_strerror(nullptr))));
    }
    if (!IsWAVContainer(info.format))
        return Fail(wxString::Format(_("%s is not a WAV file"), wavPath));
    SDL_AudioCVT cvt;
    // The channel count is checked before SDL_BuildAudioCVT narrows it to Uint8 and before
    // ReadSamples sizes its buffer by it.
    if (info.channels < 1 || info.channels > MAX_CHANNELS || info.samplerate <= 0 ||
        SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(info.channels), info.samplerate, AUDIO_F32SYS,
                          CHANNELS, RATE) < 0) {
        return Fail(wxString::Format(_("The sound file %s has a format that cannot be played"), wavPath));
    }
    // SDL converts in place in a buffer of len_mult times the input, all
    // sized in int.
    const std::size_t maxSamples = static_cast<std::size_t>(INT_MAX / cvt.len_mult) / sizeof(float);
    switch (ReadSamples(file.get(), info.channels, maxSamples, samples)) {
        case ReadResult::Failed:
            return Fail(wxString::Format(_("Cannot read the sound file %s: %s"), wavPath,
                                         wxString::FromUTF8(sf_strerror(file.get()))));
        case ReadResult::TooLong:
            return Fail(wxString::Format(_("The sound file %s is too long to play"), wavPath));
        case ReadResult::Read:
            break;
    }
    // When the file is already 44.1 kHz stereo float, cvt.needed is false and the samples are used
    // as read; an empty file skips conversion.
    if (cvt.needed && !samples.empty()) {
        const std::size_t bytes = samples.size() * sizeof(float);
        // The vector is grown to len_mult times its size because SDL converts in place and its
        // output may be longer than its input.
        samples.resize(samples.size() * static_cast<std::size_t>(cvt.len_mult));
        cvt.buf = reinterpret_cast<Uint8*>(samples.data());
        // len is the size of the input only, taken before the vector grew.
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            return Fail(wxString::Format(_("The sound file %s cannot be converted: %s"), wavPath, SdlError()));
        }
        // len_cvt is the converted size in bytes; for example, 8000 bytes trim the vector to 2000
        // floats.
        samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
        samples.shrink_to_fit();
    }
    return true;
}

void SdlLoopPlayer::AudioCallback(void* player, std::uint8_t* stream, int length)
{
    static_cast<SdlLoopPlayer*>(player)->Fill(reinterpret_cast<float*>(stream),
                                              static_cast<std::size_t>(length) / sizeof(float));
}

void SdlLoopPlayer::Fill(float* out, std::size_t count)
{
    std::size_t written = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A looping sound wraps within a single call. For example, with 1500 floats and a request
        // of 2048, 1500 are copied, the position returns to 0 and 548 more follow.
        while (m_playing && written < count) {
            if (m_position >= m_samples.size()) {
                // An empty sound that loops would spin here forever, so it stops like a sound that
                // has ended.
                if (!m_looping || m_samples.empty()) {
                    m_playing = false;
                    break;
                }
                m_position = 0;
            }
            const std::size_t n = std::min(count - written, m_samples.size() - m_position);
            std::copy_n(m_samples.data() + m_position, n, out + written);
            m_position += n;
            written += n;
        }
    }
    // Whatever the loop did not write, or the whole buffer when nothing plays, is filled with
    // silence.
    std::fill(out + written, out + count, 0.0f);
}
