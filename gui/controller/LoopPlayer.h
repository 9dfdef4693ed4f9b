#pragma once

#include <wx/string.h>

// What the controller needs from a sound output to audition loops: one sound
// at a time, played once or looped, replaced at once by the next one. A
// machine without sound output still gets a player; it is unavailable, says
// why once, and every call is harmless.
class LoopPlayer {
public:
    virtual ~LoopPlayer() = default;

    // False when there is no sound output; the reason is meant for the status
    // bar, to be shown once.
    virtual bool IsAvailable() const = 0;
    virtual wxString GetUnavailableReason() const = 0;

    // Loads the WAV file and plays it from its start, replacing whatever
    // plays. A file that cannot be played leaves the current sound as it was
    // and returns false; GetLastError then says why. Nothing is logged, so no
    // error dialog appears.
    virtual bool Play(const wxString& wavPath, bool looping) = 0;
    // Silences the player; harmless when nothing plays.
    virtual void Stop() = 0;
    // True from a successful Play until Stop or the end of a sound played once.
    virtual bool IsPlaying() const = 0;
    virtual wxString GetLastError() const = 0;
};
