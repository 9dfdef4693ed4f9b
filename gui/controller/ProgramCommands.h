#pragma once

#include <wx/string.h>

class GUIController;
class wxCommandEvent;
class wxHelpEvent;
class wxKeyEvent;
class wxUpdateUIEvent;

// The menu and tool commands that belong to no view (New Program, New
// Playlist, Protect, Refresh, the manuals, the web site, context help) and
// the help tips. The controller's handlers forward here. GUI thread only.
class ProgramCommands {
public:
    static const char* const GUI_MANUAL;
    static const char* const PRO_MANUAL;
    static const char* const WEB_SITE;

    explicit ProgramCommands(GUIController& controller) : c(controller) {}

    void NewProgram();
    void NewPlaylist();
    void Protect(wxCommandEvent& event);
    void Refresh();
    void OpenManual(const wxString& name);
    void VisitWebSite();
    void StartContextHelp();
    void MenuUpdate(wxUpdateUIEvent& event);
    void Help(wxHelpEvent& event);
    // F1: a help event for the focused control (or the one under the
    // pointer); GTK sends none by itself. True when the key was F1.
    bool HelpKey(wxKeyEvent& event);
    // GTK cannot find a tool by position; the tool under the pointer is
    // kept from the toolbar's enter events (-1 over a gap).
    void ToolEntered(wxCommandEvent& event);

    // The text of the help tip shown last.
    const wxString& LastTip() const { return m_lastTip; }

private:
    GUIController& c;
    int m_toolUnderPointer = -1;
    wxString m_lastTip;
};
