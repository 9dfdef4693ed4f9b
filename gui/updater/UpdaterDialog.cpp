/*
 * Builds the updater's window in the usual wxWidgets two steps: the constructors clear the control
 * pointers with Init, then Create makes the native dialog, lays out the controls, sets the icon
 * and centres the window. CreateControls stacks a read-only, word-wrapped log that takes all spare
 * height above a row holding a gauge over 0 to 100, OK and Cancel. The three control pointers are
 * public, so the code driving the update can write the log, move the gauge and reach OK directly.
 * Cancel carries wxID_EXIT, which the event table routes to OnEXITClick.
 */
#include "UpdaterDialog.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "GUIIds.h"
#include "MainFrameImages.h"

wxIMPLEMENT_DYNAMIC_CLASS(UpdaterDialog, wxDialog);

wxBEGIN_EVENT_TABLE(UpdaterDialog, wxDialog) EVT_BUTTON(wxID_EXIT, UpdaterDialog::OnEXITClick) wxEND_EVENT_TABLE()

    UpdaterDialog::UpdaterDialog()
{
    // The default constructor leaves the window uncreated, with null control pointers, until
    // Create is called.
    Init();
}

UpdaterDialog::UpdaterDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void UpdaterDialog::Init()
{
    m_UpdateLogText = nullptr;
    m_UpdateGauge = nullptr;
    m_UpdateOKButton = nullptr;
}

bool UpdaterDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    // Set before the native window exists, so command events from the controls stop at this dialog
    // instead of rising to its parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
    CreateControls();
    SetIcon(GetIconResource("../Resources/icons/ZSIcon.xpm"));
    Centre(wxBOTH);
    return true;
}

void UpdaterDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    m_UpdateLogText = new wxTextCtrl(this, ID_UPDATELOGTEXT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP | wxSUNKEN_BORDER);
    top->Add(m_UpdateLogText, 1, wxGROW | wxALL, 10);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxGROW | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    m_UpdateGauge =
        new wxGauge(this, ID_UPDATEGAUGE, 100, wxDefaultPosition, wxSize(-1, 18), wxGA_HORIZONTAL | wxSTATIC_BORDER);
    // The bar starts at 1 of its range of 100, not empty.
    m_UpdateGauge->SetValue(1);
    row->Add(m_UpdateGauge, 1, wxALIGN_CENTER_VERTICAL, 0);

    m_UpdateOKButton = new wxButton(this, ID_UPDATEOKBUTTON, _("OK"), wxDefaultPosition, wxSize(-1, 20));
    // OK is the default button, so Enter presses it.
    m_UpdateOKButton->SetDefault();
    row->Add(m_UpdateOKButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);

    // The id wxID_EXIT is what ties this button to OnEXITClick in the event table.
    auto* cancel = new wxButton(this, wxID_EXIT, _("Cancel"), wxDefaultPosition, wxSize(-1, 20));
    row->Add(cancel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
}

void UpdaterDialog::OnEXITClick(wxCommandEvent&) {}

bool UpdaterDialog::ShowToolTips()
{
    return true;
}

wxBitmap UpdaterDialog::GetBitmapResource(const wxString&)
{
    return wxNullBitmap;
}

wxIcon UpdaterDialog::GetIconResource(const wxString& name)
{
    return MainFrameImages::GetIconResource(name);
}
