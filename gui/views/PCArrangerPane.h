/*
 * Declares the playlist arranger panel, whose single tree control is reached through m_pcArranger.
 * The pointer is null after Init and set by CreateControls; the tree is a child window of the
 * panel and is destroyed with it. The resource lookups always return null pictures.
 */
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/panel.h>

class wxTreeCtrl;

// The playlist arranger: one tree of the PC playlists, filling the pane.
class PCArrangerPane : public wxPanel {
    wxDECLARE_DYNAMIC_CLASS(PCArrangerPane);

public:
    PCArrangerPane();
    PCArrangerPane(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    wxBitmap GetBitmapResource(const wxString& name);
    wxIcon GetIconResource(const wxString& name);
    static bool ShowToolTips();

    wxTreeCtrl* m_pcArranger;
};
