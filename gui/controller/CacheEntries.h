#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "TempPath.h"

class CProgramFile;
class CSampleInfo;

// The temporary cache of programs and loops as the commands see it: the
// entry of a program or a loop of one source (the unit's playlist or a PC
// playlist's link), made on first use.
class CacheEntries {
public:
    explicit CacheEntries(TempPaths& paths) : m_paths(paths) {}

    // The unit's copy of the program.
    TempPath& Program(const CProgramFile& program);
    // A program's copy under any source.
    TempPath& Program(int program, const wxString& source);
    TempPath& Loop(const CSampleInfo& loop, const wxString& source);
    TempPath& Loop(int program, int loop, const wxString& source);
    // The six WAV paths of the program's loops under the source.
    void WAVPaths(const CProgramFile& program, const wxString& source, wxArrayString& paths);
    // Removes the six cached WAV files of the program of the source; the
    // entries stay.
    void DeleteWAVs(int program, const wxString& source);

private:
    TempPaths& m_paths;
};
