#pragma once

#include <wx/intl.h>
#include <wx/string.h>

// The composer's shared texts and loop-group lengths. The texts are looked up
// in the translations once, when the program's static data is set up.

// Index 0 is AutoPlay on.
inline const wxString PLAY_MODES[2] = {_("play"), _("mute")};
// Index is the loop mode stored in configuration bits 1-2.
inline const wxString LOOP_MODES[3] = {_("cyclic"), _("restart"), _("one-shot")};

// Loop lengths in beat quarters, loops A to F. The composer numbers its groups
// 1 (custom), 2 and 3; a program stores them as 0, 1 and 2.
inline const int DEFAULT_GROUP1_BEAT_QUARTERS[6] = {4, 8, 16, 16, 32, 64};
inline const int FIXED_GROUP2_BEAT_QUARTERS[6] = {1, 2, 4, 16, 32, 64};
inline const int FIXED_GROUP3_BEAT_QUARTERS[6] = {1, 2, 4, 16, 16, 128};
