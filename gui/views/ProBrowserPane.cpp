/*
 * Builds the flash playlist panel: a black panel whose horizontal sizer holds one tree control,
 * with editable labels and a hidden root, filling the whole area. Init nulls m_proBrowser, and
 * Create makes the panel before CreateControls adds the tree. The pointer is therefore null
 * between the default constructor and Create.
 */
#include "ProBrowserPane.h"

#include "GUIIds.h"

#include <wx/sizer.h>
#include <wx/treectrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(ProBrowserPane, wxPanel);

ProBrowserPane::ProBrowserPane()
{
    Init();
}

ProBrowserPane::ProBrowserPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

bool ProBrowserPane::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    wxPanel::Create(parent, id, pos, size, style, wxT("panel"));
    CreateControls();
    return true;
}

void ProBrowserPane::Init()
{
    m_proBrowser = nullptr;
}

void ProBrowserPane::CreateControls()
{
    SetBackgroundColour(wxColour(0, 0, 0));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(sizer);
    m_proBrowser =
        new wxTreeCtrl(this, ID_PROBROWSER, wxDefaultPosition, wxSize(100, 100),
                       wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT | wxRAISED_BORDER,
                       wxDefaultValidator, wxT("treeCtrl"));
    // Proportion 1 with wxGROW and no border lets the tree take every pixel the pane is given in
    // both directions.
    sizer->Add(m_proBrowser, 1, wxGROW | wxALL, 0);
}

wxBitmap ProBrowserPane::GetBitmapResource(const wxString&)
{
    return wxNullBitmap;
}

wxIcon ProBrowserPane::GetIconResource(const wxString&)
{
    return wxNullIcon;
}

bool ProBrowserPane::ShowToolTips()
{
    return true;
}
