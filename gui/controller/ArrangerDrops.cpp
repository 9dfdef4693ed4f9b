#include "ArrangerDrops.h"

#include <memory>

#include <wx/intl.h>
#include <wx/treectrl.h>

#include "BusyCode.h"
#include "CProgramFile.h"
#include "CSampleMemoryAllocator.h"
#include "DnDHandler.h"
#include "GUIController.h"
#include "PathChecks.h"
#include "PlaylistBackup.h"
#include "ProTreeUtils.h"
#include "USBGetProgramAtomThread.h"
#include "USBHandler.h"
#include "UnitDragMarker.h"
#include "ZantWAV.h"

namespace {

// The number a drag source's file name "P-NN" gives: the name from its third
// character on, read as a decimal number, minus 1.
int NumberFromName(const wxString& name)
{
    long value = 0;
    const wxString digits = name.Mid(2);
    size_t end = 0;
    while (end < digits.length() && wxIsdigit(digits[end])) {
        ++end;
    }
    if (end == 0 || end > 3 || !digits.Left(end).ToLong(&value)) {
        return -1;
    }
    return int(value) - 1;
}

bool ValidNumber(int number)
{
    return number >= 0 && number <= CProgramFile::MAX_PROGRAM;
}

}  // namespace

ArrangerDrops::ArrangerDrops(GUIController& controller, DnDHandler& dnd) : m_c(controller), m_dnd(dnd) {}

void ArrangerDrops::OnEndDrag(wxTreeEvent& event)
{
    ProTreeUtils cursor(event);
    const wxString raw = event.GetString();
    const wxFileName path = DnDHandler::GetDragFile(event);
    if (UnitDragMarker::IsMarker(raw) || path.GetPath(wxPATH_GET_VOLUME) == ProTreeUtils::UNIT_PLAYLIST) {
        Backup(cursor);
        return;
    }
    if (!path.GetExt().IsSameAs("vtp", false)) {
        return;
    }
    wxString link;
    if (!FindPlaylist(cursor, link)) {
        return;
    }
    // Onto its own playlist, however the folder is spelt: nothing to do.
    if (PathChecks::SameFolder(path.GetPath(wxPATH_GET_VOLUME), link)) {
        return;
    }
    if (path.FileExists()) {
        CopyProgramFile(path, link);
    } else {
        FetchUnitProgram(path, link);
    }
}

bool ArrangerDrops::FindPlaylist(ProTreeUtils& cursor, wxString& link)
{
    if (!cursor.IsOk()) {
        if (m_c.m_pcArranger == nullptr || m_c.m_pcArranger->GetCount() != 0) {
            return false;
        }
        m_c.DoMENUCREATEClick();
        cursor.InitFirstProgramOrPlaylist();
    }
    link = cursor.GetPlaylistLink();
    return !link.empty();
}

// The program file keeps one name per program number in the playlist, the
// one its stored number gives, so the tree shows it and no second file of
// that number stands beside it.
void ArrangerDrops::CopyProgramFile(const wxFileName& path, const wxString& link)
{
    CProgramFile program;
    if (!ZantWAVLoadProgramXML(path.GetFullPath().fn_str(), program)) {
        m_dnd.ShowError();
        return;
    }
    CSampleMemoryAllocator::FreeSampleData(program);
    const int number = program.m_nProgramNumber;
    if (!ValidNumber(number)) {
        return;
    }
    const wxString target = ProTreeUtils::ProgramXMLPath(link, number);
    if (!MayReplace(target, number)) {
        return;
    }
    if (!PathChecks::CopyReplacing(path.GetFullPath(), target)) {
        return;
    }
    // The playlist's cached loops of that number are of the old file.
    m_c.DeleteTempWAVs(number, link);
    ShowProgram(program, link, target);
}

void ArrangerDrops::ShowProgram(CProgramFile& program, const wxString& link, const wxString& path)
{
    ProTreeUtils playlist(m_c.m_pcArranger);
    if (!playlist.Init(link).IsPlaylistLink()) {
        return;
    }
    const wxTreeItemId item = playlist.AddProgram(program, nullptr, path);
    playlist.Init(link);
    m_c.m_pcArranger->SortChildren(playlist.GetId());
    if (item.IsOk()) {
        m_c.m_pcArranger->EnsureVisible(item);
    }
}

bool ArrangerDrops::MayReplace(const wxString& target, int number)
{
    return !PathChecks::Exists(target) ||
           m_c.Confirm(
               _("Confirm File Replace"), 0,
               wxString::Format(_("Program %d already exists in this location\nOK to replace it?"), number + 1));
}

// A unit program whose file the drag could not take from the cache: its
// name "P-NN" says which; the job's result handler adds it to the playlist.
void ArrangerDrops::FetchUnitProgram(const wxFileName& path, const wxString& link)
{
    const int number = NumberFromName(path.GetName());
    ProTreeUtils unit(m_c.m_proBrowser);
    if (!ValidNumber(number) || m_c.m_proBrowser == nullptr || !unit.Init(number).IsProgramFile()) {
        return;
    }
    if (!MayReplace(ProTreeUtils::ProgramXMLPath(link, number), number)) {
        return;
    }
    CProgramFile* program = unit.GetProgramFile();
    m_c.SetBusy(BUSY_IMPORT);
    wxArrayString wavs;
    m_c.GetTempPaths(wavs, program, ProTreeUtils::UNIT_PLAYLIST);
    const wxString xml = m_c.GetTempPathW(program).GetXMLPath();
    m_c.m_usbHandler->Add(new USBGetProgramAtomThread(*program, xml, wavs, link));
}

void ArrangerDrops::Backup(ProTreeUtils& cursor)
{
    wxString link;
    if (!FindPlaylist(cursor, link)) {
        return;
    }
    cursor.Init(link);
    const int count = cursor.GetProgramCount();
    if (count != 0 &&
        !m_c.Confirm(_("Confirm Backup Playlist"), wxNO_DEFAULT,
                     wxString::Format(_("This will replace all %d programs in playlist %s\nIt may take several "
                                        "minutes\nAre you sure?"),
                                      count, wxFileName(link).GetFullName()))) {
        return;
    }
    auto backup = std::make_shared<PlaylistBackup>(m_c, link);
    if (!backup->Begin()) {
        return;
    }
    ProTreeUtils unit(m_c.m_proBrowser);
    std::vector<CProgramFile> fetch;
    if (m_c.m_proBrowser != nullptr) {
        for (int number = 0; number <= CProgramFile::MAX_PROGRAM; ++number) {
            if (!unit.Init(number).IsProgramFile()) {
                continue;
            }
            CProgramFile* program = unit.GetProgramFile();
            TempPath& cached = m_c.GetTempPathW(program);
            if (!cached.XMLFileExists()) {
                backup->ExpectFetched(*program, cached.GetXMLPath());
                fetch.push_back(*program);
            } else if (!backup->StageCached(*program, cached.GetXMLPath())) {
                return;
            }
        }
    }
    if (fetch.empty()) {
        backup->OnComplete();
        return;
    }
    m_c.SetBusy(BUSY_IMPORT);
    for (CProgramFile& program : fetch) {
        wxArrayString wavs;
        m_c.GetTempPaths(wavs, &program, ProTreeUtils::UNIT_PLAYLIST);
        // No playlist: the result handler leaves the live playlist alone;
        // the batch puts the programs in place once all are read.
        auto* job = new USBGetProgramAtomThread(program, m_c.GetTempPathW(&program).GetXMLPath(), wavs, wxString());
        job->m_batch = backup;
        job->m_batchStep = wxString::Format(_("program %d"), program.m_nProgramNumber + 1);
        m_c.m_usbHandler->Add(job);
    }
}
