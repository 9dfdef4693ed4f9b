#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class CProgramFile;

// The one rule that names the WAV files of a program's loops in its P-NN
// folder. A loop's file is named after the loop (made safe as a file name);
// when an earlier loop of the program already has that name, "-" and the
// loop's letter are appended until the name is free, so two loops never
// share a file. The first loop of a name keeps the plain name, which is
// what playlists written before carry.
class LoopFileName {
public:
    // The base name (no extension) of the loop's WAV file; empty for an
    // empty loop or an index outside 0 to 5.
    static wxString BaseName(const CProgramFile& program, int loop);
    // The full paths of the six loops' WAV files in the folder, in loop
    // order; an empty loop gets an empty entry.
    static wxArrayString Paths(const CProgramFile& program, const wxString& folder);
};
