#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/icon.h>

class ClientPane;
class GUIController;
class wxStatusBar;
class wxToolBar;

// The main window. It carries no logic: every event reaches the controller,
// which the frame creates and which sits on the frame's handler chain.
class MainFrame : public wxFrame {
    wxDECLARE_CLASS(MainFrame);

public:
    MainFrame(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(900, 600), long style = DefaultStyle());
    ~MainFrame() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(900, 600), long style = DefaultStyle());
    void Init();
    void CreateControls();

    // The compiled-in image of the exact resource name, or the null bitmap.
    static wxBitmap GetBitmapResource(const wxString& name);
    // The application icon for its exact resource name, or the null icon.
    static wxIcon GetIconResource(const wxString& name);
    static bool ShowToolTips();

    // The framework's default frame style without wxCLIP_CHILDREN.
    static long DefaultStyle();

    wxToolBar* m_toolBar;
    wxStatusBar* m_statusBar;
    ClientPane* m_clientPane;
    GUIController* m_controller;

private:
    void BuildMenuBar();
    void BuildToolBar();
    void BuildHiddenToolBar();
    void BuildStatusBar();
};
