#pragma once

#include <vector>

#include <wx/filename.h>
#include <wx/string.h>

class DnDHandler;
class GUIController;
class ProTreeUtils;
class wxTreeEvent;

// What a drop on the flash playlist writes to the unit: a PC playlist
// folder replaces the unit's programs with the playlist's (restore), a
// program file is sent under the number stored in it. Nothing is written at
// once; the drop queues device jobs. Made for one drop; keeps nothing.
class FlashPlaylistDrops {
public:
    FlashPlaylistDrops(GUIController& controller, DnDHandler& handler);

    void OnEndDrag(wxTreeEvent& event);

private:
    // A program file of the playlist being restored and the number stored
    // in it.
    struct PlaylistProgram {
        wxString path;
        int number;
    };

    void Restore(ProTreeUtils& drop, const wxFileName& folder);
    void SendProgram(ProTreeUtils& drop, const wxFileName& file);
    // The program files the arranger lists for the playlist folder, in tree
    // order; none when it does not list the folder.
    std::vector<wxString> ListedProgramFiles(const wxString& canonicalFolder) const;
    // Reads every file through and frees it at once. False, after telling
    // the user which file and why, when one cannot be read.
    bool CheckPrograms(const std::vector<wxString>& files, const wxString& playlist,
                       std::vector<PlaylistProgram>& programs) const;
    // False, after telling the user which one, when a program of the
    // playlist would land on a protected program of the unit: the erase
    // keeps protected programs and the unit refuses their replacement, so
    // the restore would stop half-way after the unit had been erased.
    bool CheckProtection(const std::vector<PlaylistProgram>& programs, const wxString& playlist) const;
    void QueueRestore(const std::vector<PlaylistProgram>& programs, const wxString& playlist);
    bool IsInCacheFolder(const wxFileName& file, int number) const;

    GUIController& m_c;
    DnDHandler& m_handler;
};
