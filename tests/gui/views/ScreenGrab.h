#pragma once

#include <wx/image.h>
#include <wx/string.h>
#include <wx/window.h>

// Pictures of real windows under the test display: lets pending paints
// happen, has the toolkit draw a window with its children as it would on
// screen, and keeps screenshots for a person to look at in the build tree
// (screenshots/views/, or another folder there).
class ScreenGrab {
public:
    // Runs the event loop for about the given time so windows get painted.
    static void Settle(int milliseconds = 300);
    // The window's client area as the toolkit draws it on screen.
    static wxImage ClientArea(wxWindow* window);
    // A top-level window whole: its menus, toolbars and status bar too.
    static wxImage WholeWindow(wxWindow* window);
    // Writes the image as screenshots/<subfolder>/<name>.png; returns the
    // path.
    static wxString Save(const wxImage& image, const wxString& name, const wxString& subfolder = "views");
};
