#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "USBGetProgramThread.h"

// Reads a program from the unit for the cache: to LOAD it into the composer,
// to import some of its loops, or (second constructor) to copy it into a PC
// playlist.
class USBGetProgramAtomThread : public USBGetProgramThread {
public:
    USBGetProgramAtomThread(const CProgramFile& program, const wxString& xmlPath, const wxArrayString& cacheWAVPaths,
                            bool load, int mask, int playLoop);
    // All six loops, loop A played afterwards, for the playlist folder.
    USBGetProgramAtomThread(const CProgramFile& program, const wxString& xmlPath, const wxArrayString& cacheWAVPaths,
                            const wxString& playlistPath);

    bool m_load;
    wxString m_xmlPath;
    wxArrayString m_cacheWAVPaths;
    wxString m_playlistPath;
};
