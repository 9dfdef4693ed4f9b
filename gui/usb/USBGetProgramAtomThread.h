#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "USBGetProgramThread.h"

// Reads a program from the unit for the cache: to LOAD it into the composer,
// to import some of its loops, or (second constructor) to copy it into a PC
// playlist. The cache files are written on the job's thread too, so the
// window stays responsive while megabytes go to disk: the program file and
// the six WAVs when the mask is 63, otherwise only the fetched loops' WAVs.
// A write that fails fails the job with the file library's text.
class USBGetProgramAtomThread : public USBGetProgramThread {
public:
    USBGetProgramAtomThread(const CProgramFile& program, const wxString& xmlPath, const wxArrayString& cacheWAVPaths,
                            bool load, int mask, int playLoop);
    // All six loops, loop A played afterwards, for the playlist folder.
    USBGetProgramAtomThread(const CProgramFile& program, const wxString& xmlPath, const wxArrayString& cacheWAVPaths,
                            const wxString& playlistPath);

    // The device read succeeded, whatever became of the cache files.
    bool m_fetched = false;
    bool m_load;
    wxString m_xmlPath;
    wxArrayString m_cacheWAVPaths;
    wxString m_playlistPath;

protected:
    bool RunUSB(USBDevice& device) override;

private:
    bool WriteCache();
};
