#pragma once

#include <utility>
#include <vector>

#include <wx/string.h>

#include "CProgramFile.h"
#include "USBJobBatch.h"

class GUIController;

// A backup of the unit's programs into one PC playlist. The program files
// are gathered in a hidden staging folder beside the playlist, inside the
// playlist root (hidden folders are never playlists, and a rename within one
// folder replaces the playlist in one step). Only when every program is
// there does the staging folder take the playlist's place; the old content
// is deleted after that. A backup that fails leaves the playlist, its files
// and its tree items as they were, and removes the staging folder.
// GUI thread only.
class PlaylistBackup : public USBJobBatch {
public:
    PlaylistBackup(GUIController& controller, const wxString& link);
    // A backup dropped unfinished (the window closed while its jobs
    // waited) leaves no staging folder behind.
    ~PlaylistBackup() override;
    PlaylistBackup(const PlaylistBackup&) = delete;
    PlaylistBackup& operator=(const PlaylistBackup&) = delete;

    // Checks that the playlist may be replaced and makes the staging folder;
    // false, the user told why, when the backup cannot start.
    bool Begin();
    // A program whose file the cache holds goes to the staging folder now;
    // false, the staging folder removed and the user told, when it cannot.
    bool StageCached(const CProgramFile& program, const wxString& cacheXML);
    // A program read from the unit by a job of this batch, whose program
    // file the job writes to the cache; staged when every job has ended.
    void ExpectFetched(const CProgramFile& program, const wxString& cacheXML);

    void OnComplete() override;
    void OnFailed(const wxString& step, const wxString& error, int dropped) override;

    const wxString& GetStagingFolder() const { return m_staging; }

private:
    bool Stage(int number, const wxString& cacheXML);
    bool MayReplace() const;
    bool MakeStagingFolder();
    bool SwapIntoPlace();
    void RebuildTree();
    // Deletes a folder of the playlist root with everything in it, never
    // following a link and never outside the root.
    void RemoveFolder(const wxString& folder) const;
    wxString UnusedName(const wxString& prefix) const;
    void Abandon(const wxString& why);
    wxString PlaylistName() const;

    GUIController& m_c;
    wxString m_link;
    wxString m_root;
    wxString m_staging;
    // The unit's programs in tree order, as the tree shows them.
    std::vector<CProgramFile> m_programs;
    // Numbers and cache files of the programs the jobs read.
    std::vector<std::pair<int, wxString>> m_fetched;
};
