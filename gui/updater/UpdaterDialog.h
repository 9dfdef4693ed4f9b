#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

class wxButton;
class wxGauge;
class wxTextCtrl;

// The update procedure's window: its log, a gauge and OK and Cancel. It has
// no logic of its own; the updater on its chain of handlers drives it.
class UpdaterDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(UpdaterDialog);
    wxDECLARE_EVENT_TABLE();

public:
    UpdaterDialog();
    UpdaterDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                  long style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);
    void Init();
    void CreateControls();

    void OnEXITClick(wxCommandEvent& event);

    wxBitmap GetBitmapResource(const wxString& name);
    wxIcon GetIconResource(const wxString& name);
    static bool ShowToolTips();

    wxTextCtrl* m_UpdateLogText;
    wxGauge* m_UpdateGauge;
    wxButton* m_UpdateOKButton;
};
