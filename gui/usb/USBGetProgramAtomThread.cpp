/*
 * Extends the program read with writing the cache: once the base job has fetched the loops into
 * m_programCopy, the same thread writes them to disk. The first constructor picks the busy state
 * from load; the second fixes the mask to all loops and keeps a playlist path. m_fetched lets the
 * result handler tell a failed device read from a failed cache write.
 */
#include "USBGetProgramAtomThread.h"

#include <wx/filefn.h>
#include <wx/intl.h>

#include "GUIIds.h"
#include "VTProUtils.h"
#include "ZantWAV.h"

namespace {

// All six loop bits set; only such a full read rewrites the program file.
constexpr int ALL_LOOPS = 63;

void RemoveIfThere(const wxString& path)
{
    // Empty paths and files already gone are skipped quietly.
    if (!path.empty() && wxFileExists(path)) {
        wxRemoveFile(path);
    }
}

}  // namespace

USBGetProgramAtomThread::USBGetProgramAtomThread(const CProgramFile& program, const wxString& xmlPath,
                                                 const wxArrayString& cacheWAVPaths, bool load, int mask, int playLoop)
    : USBGetProgramThread(ID_USB_GET_PROGRAM_ATOM, program, mask, playLoop),
      m_load(load),
      m_xmlPath(xmlPath),
      m_cacheWAVPaths(cacheWAVPaths)
{
    m_busyCode = load ? BUSY_LOAD : BUSY_IMPORT;
}

USBGetProgramAtomThread::USBGetProgramAtomThread(const CProgramFile& program, const wxString& xmlPath,
                                                 const wxArrayString& cacheWAVPaths, const wxString& playlistPath)
    : USBGetProgramThread(ID_USB_GET_PROGRAM_ATOM, program, 63, 0),
      m_load(false),
      m_xmlPath(xmlPath),
      m_cacheWAVPaths(cacheWAVPaths),
      m_playlistPath(playlistPath)
{
    m_busyCode = BUSY_IMPORT;
}

bool USBGetProgramAtomThread::RunUSB(USBDevice& device)
{
    if (!USBGetProgramThread::RunUSB(device)) {
        return false;
    }
    // Set before the write, so the loops count as arrived even if the cache write fails next.
    m_fetched = true;
    return WriteCache();
}

bool USBGetProgramAtomThread::WriteCache()
{
    bool written = true;
    // A full read replaces the whole cache entry: the old program file and every old WAV are
    // removed before the new program file is written. A partial read leaves the other loops' WAVs
    // as they were.
    if (m_mask == ALL_LOOPS) {
        RemoveIfThere(m_xmlPath);
        for (const wxString& wav : m_cacheWAVPaths) {
            RemoveIfThere(wav);
        }
        written = VTProUtils::ExportProgramXML(m_programCopy, m_xmlPath);
    }
    if (written) {
        written = VTProUtils::ExportSampleWAVs(m_programCopy, m_cacheWAVPaths, m_mask, true);
    }
    if (!written) {
        // The WAV library's last error becomes the job's reason; when it is empty a generic text
        // is used.
        const wxString why = wxString::FromUTF8(ZantWAVGetLastError());
        m_error = why.empty() ? wxString(_("Cannot write the temporary cache")) : why;
    }
    return written;
}
