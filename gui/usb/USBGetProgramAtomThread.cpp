#include "USBGetProgramAtomThread.h"

#include "GUIIds.h"

USBGetProgramAtomThread::USBGetProgramAtomThread(const CProgramFile& program, const wxString& xmlPath,
                                                 const wxArrayString& cacheWAVPaths, bool load, int mask,
                                                 int playLoop)
    : USBGetProgramThread(ID_USB_GET_PROGRAM_ATOM, program, mask, playLoop), m_load(load), m_xmlPath(xmlPath),
      m_cacheWAVPaths(cacheWAVPaths)
{
    m_busyCode = load ? BUSY_LOAD : BUSY_IMPORT;
}

USBGetProgramAtomThread::USBGetProgramAtomThread(const CProgramFile& program, const wxString& xmlPath,
                                                 const wxArrayString& cacheWAVPaths, const wxString& playlistPath)
    : USBGetProgramThread(ID_USB_GET_PROGRAM_ATOM, program, 63, 0), m_load(false), m_xmlPath(xmlPath),
      m_cacheWAVPaths(cacheWAVPaths), m_playlistPath(playlistPath)
{
    m_busyCode = BUSY_IMPORT;
}
