/*
 * Builds the About dialog in two steps. Init nulls the page pointer, then Create makes the
 * controls, sets the icon and centres the window. The page is an HTML window that never scrolls,
 * shown above a close button. That button is the default and ends the modal loop with wxID_OK.
 */
#include "AboutDialog.h"

#include "GUIIds.h"
#include "MainFrame.h"

#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(AboutDialog, wxDialog);

wxBEGIN_EVENT_TABLE(AboutDialog, wxDialog) EVT_BUTTON(wxID_OK, AboutDialog::OnOKClick) wxEND_EVENT_TABLE()

    AboutDialog::AboutDialog()
{
    Init();
}

AboutDialog::AboutDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

bool AboutDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style)
{
    // The buttons' commands stop here instead of reaching the main frame's
    // controller.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog"));
    CreateControls();
    // The icon comes from the main frame's resource lookup, by its xpm path.
    SetIcon(GetIconResource(wxT("../Resources/icons/ZSIcon.xpm")));
    Centre(wxBOTH);
    return true;
}

void AboutDialog::Init()
{
    m_html = nullptr;
}

// The sizer does not fit the dialog: the caller's size stays and the page
// takes all height above the button.
void AboutDialog::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    // With scrollbars off, any page text beyond what the dialog's size leaves this window cannot
    // be reached.
    m_html = new wxHtmlWindow(this, ID_ABOUTHTML, wxDefaultPosition, wxSize(200, 150),
                              wxHW_SCROLLBAR_NEVER | wxSUNKEN_BORDER, wxT("htmlWindow"));
    sizer->Add(m_html, 1, wxGROW | wxALL, 10);

    auto* close = new wxButton(this, wxID_OK, _("&Close"), wxDefaultPosition, wxSize(-1, 20), 0, wxDefaultValidator,
                               wxT("button"));
    close->SetDefault();
    sizer->Add(close, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 10);
}

void AboutDialog::OnOKClick(wxCommandEvent&)
{
    EndModal(wxID_OK);
}

wxBitmap AboutDialog::GetBitmapResource(const wxString&)
{
    // No bitmaps are used, so every name gives the null bitmap.
    return wxNullBitmap;
}

wxIcon AboutDialog::GetIconResource(const wxString& name)
{
    return MainFrame::GetIconResource(name);
}

bool AboutDialog::ShowToolTips()
{
    return true;
}
