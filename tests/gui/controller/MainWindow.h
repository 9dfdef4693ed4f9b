#pragma once

#include <functional>

#include <wx/string.h>
#include <wx/weakref.h>

#include "MainFrame.h"

class GUIController;
class wxImage;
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
    // The status line (field 0) and the other fields.
    wxString Status(int field = 0) const;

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
