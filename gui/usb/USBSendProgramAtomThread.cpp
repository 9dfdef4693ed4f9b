/*
 * Sends a program to the unit and then sets its protection. For a playlist restore, it loads the
 * program's samples from its file only just before the job starts. Prepare runs on the GUI thread
 * before the worker thread does. RunUSB sends the loops through the base class, and only if that
 * succeeds does it write protection for the same program number.
 */
#include "USBSendProgramAtomThread.h"

#include <wx/intl.h>

#include "GUIIds.h"
#include "USBDevice.h"
#include "ZantWAV.h"

// With save, Samples::Copy leaves the composer's block with the composer; otherwise the caller's
// block becomes the job's, to free when it is deleted.
USBSendProgramAtomThread::USBSendProgramAtomThread(const CProgramFile& program, const wxString& xmlPath,
                                                   const wxArrayString& cacheWAVPaths, bool save, int mask,
                                                   bool protect)
    : USBSendProgramThread(ID_USB_SEND_PROGRAM_ATOM, program, mask, save ? Samples::Copy : Samples::TakeOver),
      m_save(save), m_xmlPath(xmlPath), m_cacheWAVPaths(cacheWAVPaths), m_protect(protect)
{
    m_busyCode = save ? BUSY_SAVE : BUSY_EXPORT;
}

USBSendProgramAtomThread::USBSendProgramAtomThread(const CProgramFile& program, const wxString& xmlPath,
                                                   const wxArrayString& cacheWAVPaths,
                                                   const wxString& sourceXmlPath)
    : USBSendProgramThread(ID_USB_SEND_PROGRAM_ATOM, program, 63, Samples::TakeOver), m_save(false),
      m_xmlPath(xmlPath), m_sourceXmlPath(sourceXmlPath), m_cacheWAVPaths(cacheWAVPaths), m_protect(false)
{
    m_busyCode = BUSY_EXPORT;
}

wxString USBSendProgramAtomThread::Prepare()
{
    if (HasSamples()) {
        return wxString();
    }
    if (m_sourceXmlPath.empty()) {
        return _("The program's samples are missing");
    }
    CProgramFile loaded;
    if (!ZantWAVLoadProgramXML(m_sourceXmlPath.fn_str(), loaded)) {
        // When the library gives no text, the failure names the file instead.
        const wxString why = wxString::FromUTF8(ZantWAVGetLastError());
        return why.empty() ? wxString::Format(_("Cannot read %s"), m_sourceXmlPath) : why;
    }
    // The program goes where its caller numbered it.
    const int number = m_programCopy.m_nProgramNumber;
    m_programCopy = loaded;
    m_programCopy.SetProgramNumber(number);
    return wxString();
}

bool USBSendProgramAtomThread::RunUSB(USBDevice& device)
{
    if (!USBSendProgramThread::RunUSB(device)) {
        return false;
    }
    // Protection is written only after a successful send, so a failed send keeps the send's own
    // error as the job's error.
    return device.ProtectProgram(m_programCopy.m_nProgramNumber, m_protect);
}
