/*
 * Builds the program composer panel: a horizontal sizer holding one wxGrid that fills the pane.
 * The grid's default cell and label sizes are set before its rows and columns exist. Unlike the
 * other panes, no background colour is set here. Init nulls m_programGrid, and Create makes the
 * panel before its grid.
 */
#include "ProgramSetupPane.h"

#include "GUIIds.h"

#include <wx/grid.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(ProgramSetupPane, wxPanel);

ProgramSetupPane::ProgramSetupPane()
{
    Init();
}

ProgramSetupPane::ProgramSetupPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

bool ProgramSetupPane::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    wxPanel::Create(parent, id, pos, size, style, wxT("panel"));
    CreateControls();
    return true;
}

void ProgramSetupPane::Init()
{
    m_programGrid = nullptr;
}

void ProgramSetupPane::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(sizer);
    m_programGrid = new wxGrid(this, ID_PROGRAMGRID, wxDefaultPosition, wxDefaultSize,
                               wxRAISED_BORDER | wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE, wxT("grid"));
    // These defaults are set before CreateGrid so the new rows and columns take them; false skips
    // resizing existing ones, and none exist yet.
    m_programGrid->SetDefaultColSize(75, false);
    m_programGrid->SetDefaultRowSize(24, false);
    m_programGrid->SetColLabelSize(24);
    m_programGrid->SetRowLabelSize(24);
    // Six rows by seven columns; selecting a cell selects its whole row.
    m_programGrid->CreateGrid(6, 7, wxGrid::wxGridSelectRows);
    sizer->Add(m_programGrid, 1, wxGROW | wxALL, 0);
}

wxBitmap ProgramSetupPane::GetBitmapResource(const wxString&)
{
    return wxNullBitmap;
}

wxIcon ProgramSetupPane::GetIconResource(const wxString&)
{
    return wxNullIcon;
}

bool ProgramSetupPane::ShowToolTips()
{
    return true;
}
