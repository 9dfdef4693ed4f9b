/*
 * Declares the program composer panel, whose grid is reached through m_programGrid. The pointer is
 * null after Init and set by CreateControls; the grid is a child window of the panel and is
 * destroyed with it. The resource lookups always return null pictures.
 */
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/panel.h>

class wxGrid;

// The program composer: the grid of six loops by seven settings, filling the pane.
class ProgramSetupPane : public wxPanel {
    wxDECLARE_DYNAMIC_CLASS(ProgramSetupPane);

public:
    ProgramSetupPane();
    ProgramSetupPane(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    wxBitmap GetBitmapResource(const wxString& name);
    wxIcon GetIconResource(const wxString& name);
    static bool ShowToolTips();

    wxGrid* m_programGrid;
};
