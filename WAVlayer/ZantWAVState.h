#pragma once

#include <cstddef>

// The file library's process-wide value, the unit's sample rate (NaN while
// unknown), and the text of the last failure, which like errno belongs to
// the thread whose call failed: a device job writes the cache while the GUI
// thread reads program files.
extern float samplerate;
extern thread_local char WAVError[128];

// The rate a WAVIO is built with: the unit's rate, or 96 kHz while unknown.
float ZantWAVEffectiveSampleRate();
// Empties the last-error text; every load, save and rewrite starts with it.
void ZantWAVClearError();
// The one way a failure is reported: sets the last-error text from a
// printf format, cut to fit, and returns false.
bool ZantWAVRefuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
