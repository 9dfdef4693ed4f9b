/*
 * Backs up the unit's programs into one PC playlist through a staging folder in the playlist root.
 * Begin checks the playlist's place and makes that folder. StageCached copies a program the cache
 * already holds at once, while ExpectFetched records a program that a batch job will write to the
 * cache. OnComplete stages those, checks the playlist's place again, swaps the staging folder in
 * and rebuilds the arranger's playlist item. Every failure goes through Abandon, which removes the
 * staging folder and tells the user.
 */
#include "PlaylistBackup.h"

#include <cstdio>
#include <set>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "BusyCode.h"
#include "GUIController.h"
#include "PathChecks.h"
#include "ProTreeUtils.h"
#include "wxDirTraverserAll.h"

// m_root is fixed at construction; every later check and every removal is measured against this
// path.
PlaylistBackup::PlaylistBackup(GUIController& controller, const wxString& link)
    : m_c(controller), m_link(link), m_root(controller.m_playlistRoot.GetPath())
{}

PlaylistBackup::~PlaylistBackup()
{
    // After a successful swap or after Abandon m_staging is empty, so this removes only a folder
    // that an unfinished backup left.
    RemoveFolder(m_staging);
}

wxString PlaylistBackup::PlaylistName() const
{
    return wxFileName(m_link).GetFullName();
}

bool PlaylistBackup::Begin()
{
    if (!MayReplace()) {
        m_c.Say(_("Backup Playlist"),
                wxString::Format(_("Playlist %s cannot be replaced: its folder is not a folder of the playlist root"),
                                 PlaylistName()));
        return false;
    }
    if (!MakeStagingFolder()) {
        m_c.Say(_("Backup Playlist"),
                wxString::Format(_("Playlist %s was left as it was: no folder could be made in %s"), PlaylistName(),
                                 m_root));
        return false;
    }
    return true;
}

// The playlist folder lies directly in the playlist root and is a real
// folder, or is not there at all; a link there is never replaced, since the
// old content would be deleted through it.
bool PlaylistBackup::MayReplace() const
{
    // Example: an existing root/Gigs must be a real folder in root; a missing root/Gigs passes
    // because its parent is root, while root/sub/Gigs does not.
    if (PathChecks::Exists(m_link)) {
        return PathChecks::IsFolderDirectlyIn(m_link, m_root);
    }
    return PathChecks::SameFolder(wxFileName(m_link).GetPath(wxPATH_GET_VOLUME), m_root);
}

wxString PlaylistBackup::UnusedName(const wxString& prefix) const
{
    // Names have the form prefix-processid-n, such as .backup-1234-0 and then .backup-1234-1; if
    // all 1000 are taken, the empty string means none was free.
    for (int n = 0; n < 1000; ++n) {
        const wxString path =
            wxFileName(m_root, wxString::Format("%s-%lu-%d", prefix, wxGetProcessId(), n)).GetFullPath();
        if (!PathChecks::Exists(path)) {
            return path;
        }
    }
    return wxString();
}

bool PlaylistBackup::MakeStagingFolder()
{
    // mkdir fails on a name that exists, so two backups never share one.
    for (int tries = 0; tries < 10; ++tries) {
        // A name found free may be taken before mkdir runs; the loop then looks again, at most ten
        // times.
        const wxString path = UnusedName(".backup");
        if (path.empty()) {
            return false;
        }
        if (wxMkdir(path, wxS_DIR_DEFAULT)) {
            m_staging = path;
            return true;
        }
    }
    return false;
}

bool PlaylistBackup::Stage(int number, const wxString& cacheXML)
{
    // A missing cache file fails the stage instead of leaving a gap; the copy replaces any file of
    // that number already staged.
    return wxFileExists(cacheXML) &&
           PathChecks::CopyReplacing(cacheXML, ProTreeUtils::ProgramXMLPath(m_staging, number));
}

bool PlaylistBackup::StageCached(const CProgramFile& program, const wxString& cacheXML)
{
    // Recorded in m_programs so RebuildTree adds the program in this order.
    m_programs.push_back(program);
    if (Stage(program.m_nProgramNumber, cacheXML)) {
        return true;
    }
    // Program numbers are 0-based and are shown from 1: number 4 appears as program 5.
    Abandon(
        wxString::Format(_("program %d could not be copied from the temporary cache"), program.m_nProgramNumber + 1));
    return false;
}

void PlaylistBackup::ExpectFetched(const CProgramFile& program, const wxString& cacheXML)
{
    m_programs.push_back(program);
    // Only recorded: the job has not yet written the cache file, so copying waits for OnComplete.
    m_fetched.emplace_back(program.m_nProgramNumber, cacheXML);
}

void PlaylistBackup::OnComplete()
{
    // Fetched files are staged in the order they were expected; the first one that fails abandons
    // the backup.
    for (const auto& fetched : m_fetched) {
        if (!Stage(fetched.first, fetched.second)) {
            Abandon(wxString::Format(_("program %d could not be copied from the temporary cache"), fetched.first + 1));
            return;
        }
    }
    // Checked again because the playlist folder may have changed while the jobs ran.
    if (!MayReplace()) {
        Abandon(_("its folder is not a folder of the playlist root"));
        return;
    }
    if (!SwapIntoPlace()) {
        Abandon(_("its folder could not be replaced"));
        return;
    }
    RebuildTree();
    // The busy state is reset once the tree shows the new content.
    if (m_c.IsBusy()) {
        m_c.SetBusy(BUSY_NONE);
    }
}

void PlaylistBackup::OnFailed(const wxString& step, const wxString& error, int)
{
    // step names what was being read; error, when not empty, is added in parentheses.
    Abandon(error.empty() ? wxString::Format(_("%s could not be read from the unit"), step)
                          : wxString::Format(_("%s could not be read from the unit (%s)"), step, error));
}

void PlaylistBackup::Abandon(const wxString& why)
{
    // Clearing m_staging keeps the destructor from removing the folder a second time.
    RemoveFolder(m_staging);
    m_staging.clear();
    m_c.Say(_("Backup Playlist"), wxString::Format(_("Playlist %s was left as it was: %s"), PlaylistName(), why));
}

// The old folder steps aside, the staging folder takes its name, and only
// then is the old content deleted; a failed rename puts the old folder back.
bool PlaylistBackup::SwapIntoPlace()
{
    wxString old;
    if (PathChecks::Exists(m_link)) {
        // The old folder takes a free .replaced name in the same root, so the rename stays within
        // one folder.
        old = UnusedName(".replaced");
        if (old.empty() || std::rename(m_link.fn_str(), old.fn_str()) != 0) {
            return false;
        }
    }
    // If the staging folder cannot take the playlist's name, the old folder is renamed back so the
    // playlist stays as it was.
    if (std::rename(m_staging.fn_str(), m_link.fn_str()) != 0) {
        if (!old.empty()) {
            std::rename(old.fn_str(), m_link.fn_str());
        }
        return false;
    }
    // Cleared at once: the staging folder is now the playlist, and neither the destructor nor
    // Abandon may remove it.
    m_staging.clear();
    if (!old.empty()) {
        RemoveFolder(old);
    }
    return true;
}

void PlaylistBackup::RemoveFolder(const wxString& folder) const
{
    // Empty paths and anything not directly in the root are refused, so no removal reaches outside
    // it.
    if (folder.empty() || !PathChecks::IsFolderDirectlyIn(folder, m_root)) {
        return;
    }
    // The folder itself is removed only when all its contents were deleted.
    if (wxDirTraverserAll::DeleteAll(folder)) {
        wxRmdir(folder);
    }
}

void PlaylistBackup::RebuildTree()
{
    wxTreeCtrl* tree = m_c.m_pcArranger;
    ProTreeUtils playlist(tree);
    // Without the arranger tree or a playlist item for m_link, the files are in place but the tree
    // is left alone.
    if (tree == nullptr || !playlist.Init(m_link).IsPlaylistLink()) {
        return;
    }
    // The playlist's cached loops belong to the programs that were there.
    std::set<int> stale;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(playlist.GetId(), cookie); child.IsOk();
         child = tree->GetNextChild(playlist.GetId(), cookie)) {
        // Numbers of the items shown before, so their cached loops are deleted as well.
        stale.insert(ProTreeUtils(tree).Init(child).GetProgramNumber());
    }
    tree->DeleteChildren(playlist.GetId());
    for (CProgramFile& program : m_programs) {
        stale.insert(program.m_nProgramNumber);
        playlist.Init(m_link);
        // Each item points at its XML file under the playlist's name, which the staging folder now
        // holds.
        playlist.AddProgram(program, nullptr, ProTreeUtils::ProgramXMLPath(m_link, program.m_nProgramNumber));
    }
    for (int number : stale) {
        // A negative number is skipped.
        if (number >= 0) {
            m_c.DeleteTempWAVs(number, m_link);
        }
    }
    // The playlist item is found again after its children changed, then sorted, expanded and
    // scrolled into view.
    playlist.Init(m_link);
    tree->SortChildren(playlist.GetId());
    tree->Expand(playlist.GetId());
    tree->EnsureVisible(playlist.GetId());
}
