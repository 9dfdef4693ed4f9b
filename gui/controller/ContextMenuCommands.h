#pragma once

#include <wx/string.h>

class CProgramFile;
class CSampleInfo;
class GUIController;
class ProTreeUtils;
class wxCommandEvent;
class wxTreeCtrl;

// The commands of the trees' pop-up menus. On the unit's playlist they
// queue device jobs; on a PC playlist they change the files first and the
// arranger's items once the disk has changed; in the file browser they
// delete or rename a file. Every command notes which item it acts on
// before it asks anything, and finds that item again afterwards: a tree
// rebuilt meanwhile never leaves it holding a stale item. GUI thread only.
class ContextMenuCommands {
public:
    explicit ContextMenuCommands(GUIController& controller) : c(controller) {}

    void ImportAll();
    void DeletePlaylist();
    void RenameItem();
    void ImportProgram();
    void ProtectProgram(wxCommandEvent& event);
    void CopyProgram(bool renumber);
    void DeleteProgram();
    void ImportLoop();
    void ChangeLoop(wxCommandEvent& event);
    void DeleteLoop();
    void DeleteFile();
    void RenameFile();

    // Where an item is: its playlist's link, program number and loop index
    // (-1 where it has none).
    struct Place {
        wxString link;
        int program = -1;
        int loop = -1;
    };
    static Place PlaceOf(const ProTreeUtils& cursor);
    static ProTreeUtils Find(wxTreeCtrl* tree, const Place& place);

    // Writes the program file and removes any other file that held the
    // program's number in the playlist; false (and the reason said) when
    // the file could not be written.
    bool WriteProgramFile(CProgramFile& program, const wxString& link, const wxString& replacedPath);
    // Shows the program as written at its file in the playlist.
    void ShowWrittenProgram(const wxString& link, int number);
    // Removes a program's file and its loop folder from a playlist, with its
    // item and its cached loops.
    bool RemoveProgramFiles(const Place& place);

private:
    wxTreeCtrl* ActiveTree() const;
    bool OnUnit() const;
    void SayFileError(const wxString& title, const wxString& what);
    void QueueImport(const CProgramFile& program, int mask, int playLoop);

    GUIController& c;
};
