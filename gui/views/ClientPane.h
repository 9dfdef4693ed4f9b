#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/panel.h>

class ProBrowserPane;
class PCBrowserPane;
class PCArrangerPane;
class GroupSetupPane;
class ProgramSetupPane;
class ControlsPane;

// Fills the frame's client area with the four areas of the window: the
// flash playlist (top left), the file browser and the arranger (top right),
// the loop group programmer (bottom left) and the composer over the control
// strip (bottom right). Only the top row and the right column grow.
class ClientPane : public wxPanel {
    wxDECLARE_DYNAMIC_CLASS(ClientPane);

public:
    ClientPane();
    ClientPane(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxSUNKEN_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    wxBitmap GetBitmapResource(const wxString& name);
    wxIcon GetIconResource(const wxString& name);
    static bool ShowToolTips();

    ProBrowserPane* m_proBrowserPane;
    wxPanel* m_pcPanel;
    PCBrowserPane* m_pcBrowserPane;
    PCArrangerPane* m_pcArrangerPane;
    GroupSetupPane* m_groupSetupPane;
    wxPanel* m_programPanel;
    ProgramSetupPane* m_programSetupPane;
    ControlsPane* m_controlsPane;
};
