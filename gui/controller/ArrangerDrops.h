#pragma once

#include <wx/filename.h>
#include <wx/string.h>

class CProgramFile;
class DnDHandler;
class GUIController;
class ProTreeUtils;
class wxTreeEvent;

// What a drop on the playlist arranger does: a program file goes into the
// playlist under the name its stored program number gives (P-NN.vtp), a
// unit program not yet in the cache is read from the unit into it, and the
// unit's playlist backs every unit program up into it. GUI thread only;
// made for one drop.
class ArrangerDrops {
public:
    ArrangerDrops(GUIController& controller, DnDHandler& dnd);

    void OnEndDrag(wxTreeEvent& event);

private:
    // The playlist the drop names; an arranger without any item gets a new
    // playlist first. False when there is none.
    bool FindPlaylist(ProTreeUtils& cursor, wxString& link);
    void CopyProgramFile(const wxFileName& path, const wxString& link);
    void FetchUnitProgram(const wxFileName& path, const wxString& link);
    void Backup(ProTreeUtils& cursor);
    bool MayReplace(const wxString& target, int number);
    void ShowProgram(CProgramFile& program, const wxString& link, const wxString& path);

    GUIController& m_c;
    DnDHandler& m_dnd;
};
