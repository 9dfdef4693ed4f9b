/*
 * Builds the playlist arranger panel: a black panel whose horizontal sizer holds one tree control,
 * with editable labels and a hidden root, stretched over the whole area. Construction is two-step:
 * Init clears the pointer, then Create makes the panel before its control. The default constructor
 * therefore leaves m_pcArranger null until Create is called.
 */
#include "PCArrangerPane.h"

#include "GUIIds.h"

#include <wx/sizer.h>
#include <wx/treectrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(PCArrangerPane, wxPanel);

PCArrangerPane::PCArrangerPane()
{
    Init();
}

PCArrangerPane::PCArrangerPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

bool PCArrangerPane::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    wxPanel::Create(parent, id, pos, size, style, wxT("panel"));
    CreateControls();
    return true;
}

void PCArrangerPane::Init()
{
    m_pcArranger = nullptr;
}

void PCArrangerPane::CreateControls()
{
    SetBackgroundColour(wxColour(0, 0, 0));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(sizer);
    m_pcArranger =
        new wxTreeCtrl(this, ID_PCARRANGER, wxDefaultPosition, wxSize(100, 100),
                       wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT | wxRAISED_BORDER,
                       wxDefaultValidator, wxT("treeCtrl"));
    // Proportion 1 with wxGROW and a zero border makes the tree take all the width and height the
    // pane is given.
    sizer->Add(m_pcArranger, 1, wxGROW | wxALL, 0);
}

wxBitmap PCArrangerPane::GetBitmapResource(const wxString&)
{
    return wxNullBitmap;
}

wxIcon PCArrangerPane::GetIconResource(const wxString&)
{
    return wxNullIcon;
}

bool PCArrangerPane::ShowToolTips()
{
    return true;
}
