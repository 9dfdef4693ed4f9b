#pragma once

#include <wx/string.h>

class DnDHandler;
class DragRunner;
class GUIController;
class wxTreeEvent;

// What a drag out of one of the three trees carries, made ready before the
// drag starts: a program as its program file, a loop as a WAV file named
// after the loop, a PC playlist as its folder and the unit's playlist as its
// marker path. Copies go into the temporary cache, or into the playlist's
// loop folder for a loop of a PC playlist. The dragged item is selected
// first. Failed copies are not reported: the drag carries the path the copy
// was to have. Made for one begin-drag event; GUI thread only.
class DragSources {
public:
    DragSources(DnDHandler& handler, DragRunner& runner);

    void FromFlashPlaylist(wxTreeEvent& event);
    void FromFileBrowser(wxTreeEvent& event);
    void FromArranger(wxTreeEvent& event);

private:
    // Writes a copy of from at to, overwriting a file but never writing
    // through a link left at to.
    static void CopyForDrag(const wxString& from, const wxString& to);

    DnDHandler& m_handler;
    GUIController& m_c;
    DragRunner& m_runner;
};
