#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "LoopPlayer.h"

// The loop player of Linux: SDL's audio reaches PipeWire, PulseAudio and
// ALSA alike. Files are decoded by libsndfile and converted to the device's
// format when they are loaded, so the audio thread only copies samples.
// The device is opened once, when the player is made; a machine where that
// fails gets an unavailable player and the program goes on without sound.
class SdlLoopPlayer : public LoopPlayer {
public:
    SdlLoopPlayer();
    ~SdlLoopPlayer() override;
    SdlLoopPlayer(const SdlLoopPlayer&) = delete;
    SdlLoopPlayer& operator=(const SdlLoopPlayer&) = delete;

    bool IsAvailable() const override;
    wxString GetUnavailableReason() const override;
    bool Play(const wxString& wavPath, bool looping) override;
    void Stop() override;
    bool IsPlaying() const override;
    wxString GetLastError() const override;

    // The format every sound is converted to: interleaved float samples.
    static constexpr int RATE = 44100;
    static constexpr int CHANNELS = 2;

private:
    bool OpenDevice();
    bool Load(const wxString& wavPath, std::vector<float>& samples);
    bool Fail(const wxString& error);

    // Runs on SDL's audio thread.
    static void AudioCallback(void* player, std::uint8_t* stream, int length);
    void Fill(float* out, std::size_t count);

    bool m_sdlStarted = false;
    std::uint32_t m_device = 0;
    wxString m_unavailableReason;
    wxString m_lastError;

    // Shared with the audio thread, guarded by m_lock.
    mutable std::mutex m_lock;
    std::vector<float> m_samples;
    std::size_t m_position = 0;
    bool m_looping = false;
    bool m_playing = false;
};
