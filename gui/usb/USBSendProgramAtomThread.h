#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "USBSendProgramThread.h"

// Writes a program to the unit, then its protection. With save true it
// sends a copy of the composer's program (SAVE); otherwise it takes over the
// sample block of the program its caller loaded for it. The second
// constructor sends a program file of a PC playlist: when the given program
// brings no samples, they are read from that file just before the job runs,
// so a queue of restores holds one program's samples at a time.
class USBSendProgramAtomThread : public USBSendProgramThread {
public:
    USBSendProgramAtomThread(const CProgramFile& program, const wxString& xmlPath, const wxArrayString& cacheWAVPaths,
                             bool save, int mask, bool protect);
    USBSendProgramAtomThread(const CProgramFile& program, const wxString& xmlPath, const wxArrayString& cacheWAVPaths,
                             const wxString& sourceXmlPath);

    wxString Prepare() override;

    bool m_save;
    wxString m_xmlPath;
    wxString m_sourceXmlPath;
    wxArrayString m_cacheWAVPaths;
    bool m_protect;

protected:
    bool RunUSB(USBDevice& device) override;
};
