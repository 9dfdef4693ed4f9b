#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/panel.h>

class wxGenericDirCtrl;

// The file browser: a directory control with its file-type filter, filling the pane.
class PCBrowserPane : public wxPanel {
    wxDECLARE_DYNAMIC_CLASS(PCBrowserPane);

public:
    PCBrowserPane();
    PCBrowserPane(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void Init();
    void CreateControls();

    wxBitmap GetBitmapResource(const wxString& name);
    wxIcon GetIconResource(const wxString& name);
    static bool ShowToolTips();
    // The filter choice: WAV files, program files, all files.
    static wxString FileFilter();

    wxGenericDirCtrl* m_pcBrowser;
};
