#pragma once

#include <functional>

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/treebase.h>
#include <wx/weakref.h>

#include "MainFrame.h"

class GUIController;
class wxImage;
class wxTreeCtrl;
class wxWindow;

// The program's main window as ZantGUI opens it, for one test: made and
// shown at once, its start-up run by the event pump, closed the way the
// user closes it and waited for until the frame is gone.
class MainWindow {
public:
    MainWindow();
    ~MainWindow();

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    MainFrame* Frame() const { return m_frame.get(); }
    GUIController& Controller() const;

    // Runs events until the condition holds; false (and a test failure)
    // after timeout_ms.
    bool WaitFor(const std::function<bool()>& done, const char* what, int timeout_ms = 20000);
    bool WaitForStandby();
    // The job queue empty, no job current and the program not busy.
    bool WaitForJobs(int timeout_ms = 60000);
    // The status line (field 0) and the other fields.
    wxString Status(int field = 0) const;

    // Drops the path through the window's own drop target at the point and
    // runs the end-drag event it queued, as the event loop does once the
    // drag is over. False when the target refused the drop.
    bool Drop(wxWindow* window, const wxPoint& at, const wxString& path);
    // The centre of a tree item's label, scrolled into view first; the
    // middle of the tree when the item is not valid.
    static wxPoint ItemCentre(wxTreeCtrl* tree, const wxTreeItemId& item);

    // Closes the frame as the window's close box does and waits until it
    // is destroyed.
    bool Close();
    bool IsOpen() const { return m_frame.get() != nullptr; }

    // A top-level window as the display shows it, menus and all, saved in
    // the screenshot folder; returns the path, empty when nothing was saved.
    static wxString Screenshot(wxWindow* window, const wxString& name);

private:
    wxWeakRef<MainFrame> m_frame;
};
