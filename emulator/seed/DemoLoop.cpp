#include "DemoLoop.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double PI = 3.14159265358979323846;

// Deterministic noise, so every run writes the same demo.
double Noise(double t)
{
    uint32_t x = static_cast<uint32_t>(t * 48000.0) * 2654435761u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return static_cast<double>(x & 0xFFFF) / 32768.0 - 1.0;
}

double Kick(double t)
{
    // A falling pitch gives the thump; the phase is the integral of the pitch.
    double phase = 2 * PI * (50.0 * t + 90.0 / 30.0 * (1.0 - std::exp(-30.0 * t)));
    return std::sin(phase) * std::exp(-7.0 * t);
}

double Snare(double t)
{
    return 0.6 * Noise(t) * std::exp(-18.0 * t) + 0.4 * std::sin(2 * PI * 185.0 * t) * std::exp(-25.0 * t);
}

double Hat(double t)
{
    return 0.35 * Noise(t + 0.5) * std::exp(-60.0 * t);
}

double Tone(double freq, double t, double decay)
{
    return std::sin(2 * PI * freq * t) * std::exp(-decay * t);
}

// Time since the last hit of a grid of step seconds.
double Since(double t, double step)
{
    return std::fmod(t, step);
}

}  // namespace

DemoLoop::DemoLoop(std::string name, Voice voice, int mode, bool autoPlay, int volumeDb)
    : m_name(std::move(name)), m_voice(voice), m_mode(mode), m_autoPlay(autoPlay), m_volumeDb(volumeDb)
{}

uint32_t DemoLoop::FramesFor(int beatQuarters, double bpm, double audioRate)
{
    return static_cast<uint32_t>(std::lround(beatQuarters * 0.25 * 60.0 / bpm * audioRate));
}

double DemoLoop::Sample(double t, double beat, double length) const
{
    switch (m_voice) {
        case Voice::Kick:
            return Kick(t);
        case Voice::Snare:
            return Snare(t);
        case Voice::Hats:
            return Hat(Since(t, beat / 4));
        case Voice::DrumBar: {
            // Kick on the first and third beat, snare on the second and fourth.
            double bar = std::fmod(t, 4 * beat);
            double kick = Kick(std::fmod(bar, 2 * beat));
            double snare = bar >= beat ? Snare(std::fmod(bar + beat, 2 * beat)) : 0.0;
            return 0.6 * kick + 0.5 * snare + Hat(Since(t, beat / 2));
        }
        case Voice::Bass: {
            static const double notes[] = {55.0, 55.0, 82.41, 73.42};
            int step = static_cast<int>(t / (beat / 2)) % 4;
            return 0.8 * Tone(notes[step], Since(t, beat / 2), 6.0);
        }
        case Voice::Arpeggio: {
            static const double notes[] = {440.0, 554.37, 659.25, 880.0};
            int step = static_cast<int>(t / (beat / 4)) % 4;
            return 0.4 * Tone(notes[step], Since(t, beat / 4), 14.0);
        }
        case Voice::Pad: {
            // A chord that swells in and out once over the whole loop.
            double swell = std::sin(PI * t / length);
            return 0.22 * swell *
                   (std::sin(2 * PI * 220.0 * t) + std::sin(2 * PI * 277.18 * t) + std::sin(2 * PI * 329.63 * t));
        }
        case Voice::Blip:
            return 0.5 * Tone(1320.0, t, 20.0);
    }
    return 0.0;
}

void DemoLoop::Render(int16_t* out, uint32_t frames, double bpm, double audioRate) const
{
    const double beat = 60.0 / bpm;
    const double length = frames / audioRate;
    const double gain = 0.7 * 32767.0;
    for (uint32_t i = 0; i < frames; ++i) {
        double t = i / audioRate;
        double v = std::clamp(Sample(t, beat, length), -1.0, 1.0) * gain;
        // A slight stereo spread keeps the two channels from being one signal.
        double pan = 0.1 * std::sin(2 * PI * t / length);
        out[2 * i] = static_cast<int16_t>(std::lround(v * (1.0 - pan)));
        out[2 * i + 1] = static_cast<int16_t>(std::lround(v * (1.0 + pan)));
    }
}
