#pragma once

#include <cstdint>
#include <string>

// One loop of a demo program, computed rather than recorded: a few drum-like
// or tonal voices laid on a beat grid, so a newcomer hears loops that keep
// time with each other.
class DemoLoop {
public:
    enum class Voice { Kick, Snare, Hats, DrumBar, Bass, Arpeggio, Pad, Blip };
    // The loop modes the composer names "cyclic", "restart" and "one-shot".
    enum Mode { CYCLIC = 0, RESTART = 1, ONE_SHOT = 2 };

    DemoLoop(std::string name, Voice voice, int mode, bool autoPlay, int volumeDb);

    const std::string& name() const { return m_name; }
    int mode() const { return m_mode; }
    bool autoPlay() const { return m_autoPlay; }
    // The record's volume step: 15 is 0 dB, one step a decibel.
    int volumeStep() const { return 15 + m_volumeDb; }

    // Frames of a loop of beatQuarters at bpm, at the unit's audio rate.
    static uint32_t FramesFor(int beatQuarters, double bpm, double audioRate);

    // Writes frames interleaved stereo frames at out.
    void Render(int16_t* out, uint32_t frames, double bpm, double audioRate) const;

private:
    double Sample(double t, double beat, double length) const;

    std::string m_name;
    Voice m_voice;
    int m_mode;
    bool m_autoPlay;
    int m_volumeDb;
};
