#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <wx/treectrl.h>

#include "CProgramFile.h"
#include "CSampleInfo.h"
#include "TempPath.h"

class ProPlaylistItem;
class ProProgramItem;
class ProSampleItem;
class wxImageList;

// A cursor on one item of a program tree (the unit's programs or the PC
// playlists): root, playlists, their programs, the programs' loops. It
// knows the item's playlist, program and loop, answers what lies behind
// them and where their files are, selects, relabels and expands items, and
// builds the trees. Made on the stack for one handler; GUI thread only.
class ProTreeUtils {
public:
    static const char* const UNIT_PLAYLIST;

    explicit ProTreeUtils(wxTreeCtrl* tree);
    explicit ProTreeUtils(wxTreeEvent& event);

    // Positioning; each returns the cursor.
    ProTreeUtils& Init(const wxTreeItemId& id);
    ProTreeUtils& Init();
    ProTreeUtils& Init(const wxString& link);
    ProTreeUtils& Init(const wxString& link, int program);
    ProTreeUtils& Init(int program);
    ProTreeUtils& Init(const wxString& link, int program, int loop);
    ProTreeUtils& Init(int program, int loop);
    ProTreeUtils& InitFirstProgramOrPlaylist();

    // Queries.
    bool IsOk() const;
    bool IsPlaylistLink() const;
    bool IsProgramFile() const;
    bool IsSampleInfo() const;
    wxTreeItemId GetId() const { return m_item; }
    wxTreeCtrl* GetTreeCtrl() const { return m_tree; }
    wxString GetPlaylistLink() const;
    wxString GetPlaylistName() const;
    int GetProgramNumber() const;
    int GetSampleIndex() const;
    // These four need the cursor on a program (or loop), or on a loop.
    CProgramFile* GetProgramFile() const;
    CSampleInfo* GetSampleInfo() const;
    bool IsProgramEmpty() const;
    bool IsSampleEmpty() const;
    CProgramFile* GetFirstProgramFile() const;
    CProgramFile* GetLastProgramFile() const;
    int GetPlaylistCount() const;
    int GetProgramCount() const;
    void GetPlaylists(wxArrayString& links, wxArrayString& labels) const;
    wxString GetFirstPlaylistLink() const;
    bool PlaylistExists(const wxString& name) const;
    void SetPlaylistLink(const wxString& link);

    // Files of the cursor's program in its playlist folder: the program
    // file it was read from (P-NN.vtp when it has none of its own, as a
    // program about to be written has), the folder P-NN, and in it one WAV
    // file per loop named by LoopFileName.
    wxString GetProgramXMLPath() const;
    // The name a program file of that number has in a playlist folder.
    static wxString ProgramXMLPath(const wxString& link, int number);
    wxString GetProgramWAVDir() const;
    wxString GetSampleWAVPath() const;

    // Labels and loop records.
    void EditLabel();
    void ResetLabel();
    void SetSampleInfo(const CSampleInfo& info);

    // Selection and expansion.
    void Select();
    void SelectProgramOnly();
    void SelectSiblingProgram(bool next);
    void SelectNearest(int program, int loop);
    void GetExpansions(std::vector<bool>& expanded) const;
    void SetExpansions(const std::vector<bool>& expanded);

    // Building. A PC playlist needs its parent folder: with an empty one
    // AddPlaylist refuses (invalid id) any name but the unit's playlist.
    wxTreeItemId AddPlaylist(const wxString& parentDir, const wxString& name);
    // path: the program file the program was read from, for a program of a
    // PC playlist.
    wxTreeItemId AddProgram(CProgramFile& program, TempPathHash* cache, const wxString& path = wxString());
    void UpdateTree(CProgramFile (&programs)[99], TempPathHash* cache);
    // The root may be given in folder or in file form. Program files that
    // are not shown although they are program files (a number the unit
    // cannot have, a number another file of the playlist holds) are told in
    // problems, one text per file, when problems is given.
    void UpdateTree(const wxFileName& rootDir, wxArrayString* problems = nullptr);
    void Enable(bool on);

    // The folder of the PC playlists: the user's documents folder and the
    // application's vendor name.
    static wxFileName PlaylistRoot();

    // The shared image list and its indices, built on first use.
    static wxImageList* img_list;
    static int playlist_img;
    static int program_closed_img;
    static int program_open_img;
    static int sample_img;
    static int program_closed_dis;
    static int program_open_dis;
    static int sample_dis;

private:
    static void BuildImageList();
    static int AddGreyCopy(int index);

    ProPlaylistItem* PlaylistData(const wxTreeItemId& id) const;
    ProProgramItem* ProgramData(const wxTreeItemId& id) const;
    ProSampleItem* SampleData(const wxTreeItemId& id) const;
    int GetProgramNumberOf(const wxTreeItemId& id) const;
    wxTreeItemId Root() const;
    wxTreeItemId FirstPlaylist() const;
    wxTreeItemId FirstChild(const wxTreeItemId& parent) const;
    wxTreeItemId NextChild(const wxTreeItemId& child) const;
    int ChildCount(const wxTreeItemId& parent) const;
    bool NothingSelected() const;
    wxTreeItemId NearestLoop(const wxTreeItemId& program, int loop) const;
    wxTreeItemId NearestProgram(const wxTreeItemId& playlist, int program, int loop) const;
    void ResetRoot();
    wxString UnusedPlaylistName(const wxString& base) const;
    wxTreeItemId ProgramInsertionPoint(const wxTreeItemId& playlist, int number, bool& before) const;
    void AddLoops(const wxTreeItemId& programItem, TempPathHash* cache);
    void AddPlaylistFolder(const wxString& rootPath, const wxString& name, wxArrayString* problems);
    wxTreeItemId AppendPlaylistItem(const wxString& link);

    wxTreeCtrl* m_tree;
    wxTreeItemId m_item;
    ProPlaylistItem* m_playlist;
    ProProgramItem* m_program;
    ProSampleItem* m_sample;
};
