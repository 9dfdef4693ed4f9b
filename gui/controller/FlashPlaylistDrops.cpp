/*
 * Handles drops on the flash playlist tree. A folder becomes a restore: all the unit's programs
 * are erased, then the playlist's programs are sent. A program file becomes a single send. A
 * restore queues nothing until the folder is found directly inside the playlist root, every listed
 * program file reads, none of their numbers is protected and the user has confirmed, when the unit
 * holds programs. SampleGuard frees the samples loaded for these checks. In a single send they are
 * handed over to the queued job instead.
 */
#include "FlashPlaylistDrops.h"

#include <memory>

#include <wx/arrstr.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>

#include "BusyCode.h"
#include "CProgramFile.h"
#include "CSampleMemoryAllocator.h"
#include "DnDHandler.h"
#include "GUIController.h"
#include "PathChecks.h"
#include "ProTreeUtils.h"
#include "RestoreBatch.h"
#include "USBEraseAllProgramsThread.h"
#include "USBHandler.h"
#include "USBSendProgramAtomThread.h"
#include "ZantWAV.h"

namespace {

// Frees the samples a program file gave a local program when the drop is
// done with it, on every way out.
class SampleGuard {
public:
    explicit SampleGuard(CProgramFile& program) : m_program(program) {}
    ~SampleGuard()
    {
        // Samples are freed unless HandOver was called, including on early returns.
        if (!m_handedOver) {
            CSampleMemoryAllocator::FreeSampleData(m_program);
        }
    }
    SampleGuard(const SampleGuard&) = delete;
    SampleGuard& operator=(const SampleGuard&) = delete;

    // A job took the samples over.
    void HandOver() { m_handedOver = true; }

private:
    CProgramFile& m_program;
    bool m_handedOver = false;
};

wxString LastFileError()
{
    // Empty when the library has no message; CheckPrograms then substitutes its own text.
    return wxString::FromUTF8(ZantWAVGetLastError());
}

}  // namespace

FlashPlaylistDrops::FlashPlaylistDrops(GUIController& controller, DnDHandler& handler)
    : m_c(controller), m_handler(handler)
{}

void FlashPlaylistDrops::OnEndDrag(wxTreeEvent& event)
{
    ProTreeUtils drop(event);
    const wxFileName path = DnDHandler::GetDragFile(event);
    // The unit's own playlist dropped back on it is ignored.
    if (path.GetPath(wxPATH_GET_VOLUME) == ProTreeUtils::UNIT_PLAYLIST) {
        return;
    }
    // GetDragFile leaves both name and extension empty only for folders.
    if (path.GetName().empty() && path.GetExt().empty()) {
        Restore(drop, path);
        return;
    }
    // Files other than program files are ignored, with the extension compared without case.
    if (!path.GetExt().IsSameAs("vtp", false)) {
        return;
    }
    SendProgram(drop, path);
}

void FlashPlaylistDrops::Restore(ProTreeUtils& drop, const wxFileName& folder)
{
    // The playlist's name is the last folder as dropped. Containment is judged on resolved paths,
    // so two spellings of the same folder compare equal.
    if (folder.GetDirCount() == 0) {
        return;
    }
    const wxString playlist = folder.GetDirs().Last();
    const wxString canonical = PathChecks::Resolved(folder.GetPath(wxPATH_GET_VOLUME));
    wxFileName parent = wxFileName::DirName(canonical);
    if (parent.GetDirCount() == 0) {
        return;
    }
    // Example: with root /p/Lists, dropping /p/Lists/Gig leaves /p/Lists and passes, while
    // /p/Lists/Gig/Sub leaves /p/Lists/Gig and is refused.
    parent.RemoveLastDir();
    // Only playlists directly inside the playlist root are restored.
    if (PathChecks::Resolved(parent.GetPath(wxPATH_GET_VOLUME)) != PathChecks::Resolved(m_c.m_playlistRoot.GetPath())) {
        return;
    }
    // Every file is read before the unit is touched: a file that cannot be
    // read would otherwise cost the user the programs the erase removed.
    std::vector<PlaylistProgram> programs;
    if (!CheckPrograms(ListedProgramFiles(canonical), playlist, programs) || !CheckProtection(programs, playlist)) {
        return;
    }
    // The count comes from the drop tree. An empty unit is erased and filled without asking, and
    // wxNO_DEFAULT makes No the default button.
    const int count = drop.GetProgramCount();
    if (count != 0 &&
        !m_c.Confirm(_("Confirm Restore Playlist"), wxNO_DEFAULT,
                     wxString::Format(_("This will replace all %d saved programs with playlist %s\nIt may take "
                                        "several minutes\nAre you sure?"),
                                      count, playlist))) {
        return;
    }
    QueueRestore(programs, playlist);
}

std::vector<wxString> FlashPlaylistDrops::ListedProgramFiles(const wxString& canonicalFolder) const
{
    // The files come from the arranger tree, not from the folder on disk: the program files listed
    // under the first playlist whose link resolves to the folder, in tree order. The list is empty
    // when there is no arranger or no match.
    std::vector<wxString> files;
    wxTreeCtrl* arranger = m_c.m_pcArranger;
    if (arranger == nullptr) {
        return files;
    }
    wxArrayString links;
    wxArrayString labels;
    ProTreeUtils(arranger).GetPlaylists(links, labels);
    for (const wxString& link : links) {
        if (PathChecks::Resolved(link) != canonicalFolder) {
            continue;
        }
        // The playlist item is found again by its link so its children can be walked.
        const wxTreeItemId playlist = ProTreeUtils(arranger).Init(link).GetId();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = arranger->GetFirstChild(playlist, cookie); item.IsOk();
             item = arranger->GetNextChild(playlist, cookie)) {
            ProTreeUtils program(arranger);
            if (program.Init(item).IsProgramFile()) {
                files.push_back(program.GetProgramXMLPath());
            }
        }
        break;
    }
    return files;
}

bool FlashPlaylistDrops::CheckPrograms(const std::vector<wxString>& files, const wxString& playlist,
                                       std::vector<PlaylistProgram>& programs) const
{
    for (const wxString& path : files) {
        // Each program is loaded with its samples only to prove it reads. The guard frees them at
        // the end of each pass, and only the path and the program number stored in the file are
        // kept. The first unreadable file stops the check.
        CProgramFile program;
        SampleGuard samples(program);
        if (!ZantWAVLoadProgramXML(path.fn_str(), program)) {
            const wxString why = LastFileError();
            m_c.Say(_("Restore Playlist"),
                    wxString::Format(_("Playlist %s was not restored: %s cannot be read.\n%s\nNothing on the unit "
                                       "was changed."),
                                     playlist, path, why.empty() ? wxString(_("The file is damaged.")) : why));
            return false;
        }
        programs.push_back({path, program.m_nProgramNumber});
    }
    return true;
}

bool FlashPlaylistDrops::CheckProtection(const std::vector<PlaylistProgram>& programs, const wxString& playlist) const
{
    for (const PlaylistProgram& listed : programs) {
        const int number = listed.number;
        // Numbers outside 0 to NUM_PROGRAMS-1 are not checked against m_protected, which is
        // indexed by number.
        if (number >= 0 && number < CProgramFile::NUM_PROGRAMS && m_c.m_protected[number]) {
            m_c.Say(_("Restore Playlist"),
                    wxString::Format(_("Playlist %s was not restored: program %d is protected on the unit and "
                                       "cannot be replaced.\nRemove its protection first. Nothing on the unit was "
                                       "changed."),
                                     playlist, number + 1));
            return false;
        }
    }
    return true;
}

void FlashPlaylistDrops::QueueRestore(const std::vector<PlaylistProgram>& programs, const wxString& playlist)
{
    // The erase job and every send job share one batch, and each names its step for it, so program
    // number 4 is "program 5". The erase is added to the queue before any send.
    auto batch = std::make_shared<RestoreBatch>(m_c, playlist);
    m_c.SetBusy(BUSY_ERASE);
    auto* erase = new USBEraseAllProgramsThread;
    erase->m_batch = batch;
    erase->m_batchStep = _("the erase of the unit's programs");
    m_c.m_usbHandler->Add(erase);
    m_c.SetBusy(BUSY_EXPORT);
    for (const PlaylistProgram& listed : programs) {
        // The job reads the file's samples just before it runs, so the queue
        // holds one program's samples at a time.
        CProgramFile program;
        // The program holds only its number here, enough to derive the cache paths for its XML and
        // WAV files in the unit's playlist.
        program.SetProgramNumber(listed.number);
        wxArrayString wavPaths;
        m_c.GetTempPaths(wavPaths, &program, ProTreeUtils::UNIT_PLAYLIST);
        const wxString xmlPath = m_c.GetTempPathW(&program).GetXMLPath();
        auto* send = new USBSendProgramAtomThread(program, xmlPath, wavPaths, listed.path);
        send->m_batch = batch;
        send->m_batchStep = wxString::Format(_("program %d"), listed.number + 1);
        m_c.m_usbHandler->Add(send);
    }
}

void FlashPlaylistDrops::SendProgram(ProTreeUtils& drop, const wxFileName& file)
{
    // A missing file is ignored silently; a file that will not load shows the library's reason in
    // the status bar.
    if (!file.FileExists()) {
        return;
    }
    CProgramFile program;
    if (!ZantWAVLoadProgramXML(file.GetFullPath().fn_str(), program)) {
        m_handler.ShowError();
        return;
    }
    SampleGuard samples(program);
    const int number = program.m_nProgramNumber;
    // A file lying in the cache folder for its own program number is not sent.
    if (IsInCacheFolder(file, number)) {
        return;
    }
    // Overwriting asks first only when the flash tree already shows that program number.
    if (drop.Init(number).IsOk() && !m_c.Confirm(_("Confirm Overwrite Program"), 0,
                                                 wxString::Format(_("OK to overwrite Program %d"), number + 1))) {
        return;
    }
    wxArrayString wavPaths;
    m_c.GetTempPaths(wavPaths, &program, ProTreeUtils::UNIT_PLAYLIST);
    const wxString xmlPath = m_c.GetTempPathW(&program).GetXMLPath();
    m_c.SetBusy(BUSY_EXPORT);
    m_c.m_usbHandler->Add(new USBSendProgramAtomThread(program, xmlPath, wavPaths, false, 63, false));
    // Once the job is queued it holds the samples, so the guard must not free them.
    samples.HandOver();
}

bool FlashPlaylistDrops::IsInCacheFolder(const wxFileName& file, int number) const
{
    // The cache folder is the folder of the cached XML path for this number. The two folders are
    // compared after both are resolved.
    CProgramFile program;
    program.SetProgramNumber(number);
    const wxFileName cached(m_c.GetTempPathW(&program).GetXMLPath());
    return PathChecks::Resolved(file.GetPath(wxPATH_GET_VOLUME)) ==
           PathChecks::Resolved(cached.GetPath(wxPATH_GET_VOLUME));
}
