#pragma once

#include <wx/string.h>

class wxFrame;
class wxWindow;

// One shown top-level frame shared by the tests of a run, as a parent for
// the controls and dialogs under test; made on first use, destroyed at the
// end of the run. Children a test adds are its own to delete.
class TestFrame {
public:
    static wxFrame* Get();
    static void Destroy();

    // Saves what the window shows as name.png in the build tree's
    // screenshot folder, for a person to look at; true when written.
    static bool Screenshot(wxWindow* window, const wxString& name);
    static wxString ScreenshotDir();

private:
    static wxFrame* frame;
};
