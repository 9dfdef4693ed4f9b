#pragma once

#include <string>

#include "CSampleFile.h"

// Converts between a WAV file and one loop: imports 16-bit stereo WAV files
// at the unit's audio rate with a tempo check, exports loops as 44.1 kHz
// WAV files, and tells the tempo a file would have in each loop length.
// Built for one operation on one path and dropped afterwards.
class WAVIO {
public:
    // Tempo figures of Analyse, one per loop length of 2^i beat quarters.
    enum { NUM_ANALYSED_LENGTHS = 8 };
    // Analyse's markers: out[0] for a file that is not accepted input, and
    // any out[i] for a file too long for that loop length.
    static constexpr float ANALYSE_UNUSABLE_FORMAT = -10.0f;
    static constexpr float ANALYSE_TOO_LONG = -1.0f;

    // rate is the sample rate the unit reports; its audio rate is half.
    WAVIO(const char* path, float rate);

    // Imports the file into the loop's sample memory (BufferLength frames at
    // its data pointer). The loop changes only when the import succeeds.
    bool Load(CSampleFile& loop);
    // Writes the loop's SampleLength frames as a 44.1 kHz WAV file.
    bool Save(const CSampleFile& loop);
    // Fills out[0..7]; false only when the file cannot be opened.
    bool Analyse(float* out);
    // True when the file opens and is a 16-bit PCM stereo WAV file.
    bool IsWAV();

private:
    std::string m_path;
    float m_rate;
};
