#include "JobResults.h"

#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/treectrl.h>

#include "CSampleMemoryAllocator.h"
#include "ComposerLoader.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "PathChecks.h"
#include "PreferenceKeys.h"
#include "Preferences.h"
#include "ProTreeUtils.h"
#include "ProgramGridTable.h"
#include "USBGetProgramAtomThread.h"
#include "USBHandler.h"
#include "USBProtectProgramThread.h"
#include "USBSendProgramAtomThread.h"
#include "USBSetSampleInfoThread.h"
#include "VTProUtils.h"
#include "ZantWAV.h"

namespace {

constexpr int ALL_LOOPS = 63;

}  // namespace

JobResults::JobResults(GUIController& controller) : m_c(controller) {}

bool JobResults::Handle(USBThread& job)
{
    switch (job.m_jobId) {
        case ID_USB_GET_PROGRAM_ATOM:
            OnGetProgram(job);
            return true;
        case ID_USB_SEND_PROGRAM_ATOM:
            OnSendProgram(job);
            return true;
        case ID_USB_SET_SAMPLE_INFO:
            OnSetSampleInfo(job);
            return true;
        case ID_USB_ERASE_ALL_PROGRAMS:
        case ID_USB_ERASE_PROGRAM:
        case ID_USB_ERASE_SAMPLE:
            OnRefreshAfter(job);
            return true;
        case ID_USB_SET_CUSTOM_LOOP_GROUP:
            OnSetCustomLoopGroup(job);
            return true;
        case ID_USB_PROTECT_PROGRAM:
            OnProtectProgram(job);
            return true;
        default:
            return false;
    }
}

void JobResults::ShowCacheError()
{
    const wxString why = wxString::FromUTF8(ZantWAVGetLastError());
    m_c.SetUSBStatusText(why.empty() ? wxString(_("Cannot write the temporary cache")) : why);
}

void JobResults::EnableFlashItems(int number)
{
    const wxString unit = ProTreeUtils::UNIT_PLAYLIST;
    ProTreeUtils program(m_c.m_proBrowser);
    if (program.Init(number).IsOk()) {
        program.Enable(m_c.m_loader->GetTempPath(number, -1, unit).XMLFileExists());
    }
    for (int i = 0; i < 6; ++i) {
        ProTreeUtils loop(m_c.m_proBrowser);
        if (loop.Init(number, i).IsOk()) {
            loop.Enable(m_c.m_loader->GetTempPath(number, i, unit).WAVFileExists());
        }
    }
}

// The job has written the cache files on its own thread; a write that
// failed failed the job with the file library's text, which the queue shows.
void JobResults::OnGetProgram(USBThread& thread)
{
    auto& job = static_cast<USBGetProgramAtomThread&>(thread);
    const int number = job.m_programCopy.m_nProgramNumber;
    const bool fetched = job.m_fetched;
    // A LOAD hands the block to the composer below.
    if (!job.m_result || !job.m_load) {
        CSampleMemoryAllocator::FreeSampleData(job.m_programCopy);
    }

    // A playlist is given the program only when its file is in the cache.
    ProTreeUtils playlist(m_c.m_pcArranger);
    const bool toPlaylist = !job.m_playlistPath.empty() && playlist.Init(job.m_playlistPath).IsOk();
    if (fetched && toPlaylist && wxFileExists(job.m_xmlPath)) {
        const wxTreeItemId item = playlist.AddProgram(job.m_programCopy, nullptr);
        m_c.m_pcArranger->SortChildren(playlist.GetId());
        if (item.IsOk()) {
            m_c.m_pcArranger->EnsureVisible(item);
        }
        ProTreeUtils program(m_c.m_pcArranger);
        program.Init(job.m_playlistPath, number);
        PathChecks::CopyReplacing(job.m_xmlPath, program.GetProgramXMLPath());
        // The playlist's program file changed: its cached loops are stale.
        m_c.DeleteTempWAVs(number, job.m_playlistPath);
    }
    EnableFlashItems(number);
    if (!job.m_result) {
        return;
    }
    if (job.m_playLoop >= 0) {
        m_c.Play(m_c.m_loader->GetTempPath(number, job.m_playLoop, ProTreeUtils::UNIT_PLAYLIST).GetWAVPath());
    }
    if (m_c.IsBusy()) {
        m_c.SetBusy(BUSY_NONE);
    }
    // The program the user chose, not whatever has the focus by now.
    if (job.m_load && !m_c.m_loader->LoadFetchedUnitProgram(number, job.m_programCopy)) {
        CSampleMemoryAllocator::FreeSampleData(job.m_programCopy);
    }
    if (toPlaylist) {
        m_c.m_pcArranger->Expand(playlist.GetId());
    }
}

void JobResults::OnSendProgram(USBThread& thread)
{
    auto& job = static_cast<USBSendProgramAtomThread&>(thread);
    const bool sent = job.m_result;
    if (sent) {
        if (job.m_mask == ALL_LOOPS) {
            job.m_result = job.m_sourceXmlPath.empty() ? VTProUtils::ExportProgramXML(job.m_programCopy, job.m_xmlPath)
                                                       : wxCopyFile(job.m_sourceXmlPath, job.m_xmlPath, true);
        }
        if (job.m_result) {
            job.m_result = VTProUtils::ExportSampleWAVs(job.m_programCopy, job.m_cacheWAVPaths, job.m_mask, true);
        }
        if (!job.m_result) {
            ShowCacheError();
            RemoveCacheFiles(job);
            // The program is on the unit all the same: a batch (a restore)
            // goes on, and the unit's copy is read again when it is wanted.
            job.m_result = job.m_batch != nullptr;
        }
    }
    // Even a SAVE's block is the job's own copy.
    CSampleMemoryAllocator::FreeSampleData(job.m_programCopy);
    if (!sent) {
        return;
    }
    m_c.Cancel();
    m_c.m_preferences->WriteInt(PreferenceKeys::SELECTED_PROGRAM_HW, job.m_programCopy.m_nProgramNumber);
    m_c.m_usbHandler->RequestRefresh();
}

// What a failed cache write leaves behind belongs to no program the unit
// holds (an older program of that number, or part of this one); LOAD must not
// find it.
void JobResults::RemoveCacheFiles(USBSendProgramAtomThread& job)
{
    if (job.m_mask == ALL_LOOPS && wxFileExists(job.m_xmlPath)) {
        wxRemoveFile(job.m_xmlPath);
    }
    for (size_t n = 0; n < job.m_cacheWAVPaths.size(); ++n) {
        if ((job.m_mask & (1 << n)) != 0 && wxFileExists(job.m_cacheWAVPaths[n])) {
            wxRemoveFile(job.m_cacheWAVPaths[n]);
        }
    }
}

void JobResults::OnSetSampleInfo(USBThread& thread)
{
    if (!thread.m_result) {
        return;
    }
    const CSampleInfo& info = static_cast<USBSetSampleInfoThread&>(thread).m_info;
    const int number = info.m_wProgram;
    const int loop = info.m_wID;
    ProTreeUtils item(m_c.m_proBrowser);
    if (!item.Init(number, loop).IsOk()) {
        return;
    }
    item.SetSampleInfo(info);
    if (number == m_c.m_gridTable->m_nProgramNumber && loop >= 0 && loop < 6) {
        m_c.m_gridTable->GetSampleFile(loop).m_cInfo = info;
        m_c.m_gridTable->IsUpdated(true);
        m_c.m_programGrid->ForceRefresh();
    }
}

void JobResults::OnRefreshAfter(USBThread& job)
{
    if (job.m_result) {
        m_c.m_usbHandler->RequestRefresh();
    }
}

void JobResults::OnSetCustomLoopGroup(USBThread& job)
{
    if (job.m_result) {
        m_c.SetMode(ControllerRules::MODE_STANDBY, true);
    }
}

void JobResults::OnProtectProgram(USBThread& thread)
{
    if (!thread.m_result) {
        return;
    }
    auto& job = static_cast<USBProtectProgramThread&>(thread);
    if (job.m_programNumber < 0 || job.m_programNumber >= 99) {
        return;
    }
    m_c.m_protected[job.m_programNumber] = job.m_protect;
    if (job.m_programNumber == m_c.m_gridTable->m_nProgramNumber) {
        m_c.ToggleTool(ID_TOOLPROTECT, job.m_protect);
    }
}
