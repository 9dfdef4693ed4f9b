/*
 * Lays out the main window's client area as a two-by-two flex grid on black. ProBrowserPane sits
 * top left, and a panel holding PCBrowserPane and PCArrangerPane sits top right. GroupSetupPane
 * sits bottom left, and a panel stacking ProgramSetupPane over ControlsPane sits bottom right. Row
 * 0 and column 1 take any extra space, so the top row and the right column grow with the window.
 */
#include "ClientPane.h"

#include "ControlsPane.h"
#include "GUIIds.h"
#include "GroupSetupPane.h"
#include "PCArrangerPane.h"
#include "PCBrowserPane.h"
#include "ProBrowserPane.h"
#include "ProgramSetupPane.h"

#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(ClientPane, wxPanel);

namespace {

// Set on the pane itself and on most children; the controls pane is given grey instead.
const wxColour kBlack(0, 0, 0);
const long kPaneStyle = wxNO_BORDER | wxTAB_TRAVERSAL;

}  // namespace

ClientPane::ClientPane()
{
    Init();
}

ClientPane::ClientPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

bool ClientPane::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    wxPanel::Create(parent, id, pos, size, style, wxT("panel"));
    CreateControls();
    return true;
}

void ClientPane::Init()
{
    // The pointers stay null until CreateControls runs, so a default-constructed pane holds no
    // dangling pointers before Create.
    m_proBrowserPane = nullptr;
    m_pcPanel = nullptr;
    m_pcBrowserPane = nullptr;
    m_pcArrangerPane = nullptr;
    m_groupSetupPane = nullptr;
    m_programPanel = nullptr;
    m_programSetupPane = nullptr;
    m_controlsPane = nullptr;
}

// Alignment flags in a grown direction are left out: wxWidgets 3.2 asserts
// on them, and a grown child fills its cell anyway.
void ClientPane::CreateControls()
{
    SetBackgroundColour(kBlack);
    // Two rows, two columns and 5-pixel gaps; cells fill in row order, so the order of the Add
    // calls below sets each pane's place.
    auto* grid = new wxFlexGridSizer(2, 2, 5, 5);
    grid->AddGrowableRow(0);
    grid->AddGrowableCol(1);
    SetSizer(grid);

    m_proBrowserPane = new ProBrowserPane(this, ID_PROBROWSERPANE, wxDefaultPosition, wxSize(270, -1), kPaneStyle);
    m_proBrowserPane->SetBackgroundColour(kBlack);
    // wxFIXED_MINSIZE keeps the 270-pixel width as this cell's minimum, which holds column 0 at
    // least that wide.
    grid->Add(m_proBrowserPane, 1, wxFIXED_MINSIZE | wxGROW | wxLEFT | wxTOP, 5);

    m_pcPanel = new wxPanel(this, ID_PCPANEL, wxDefaultPosition, wxDefaultSize, kPaneStyle, wxT("panel"));
    m_pcPanel->SetBackgroundColour(kBlack);
    grid->Add(m_pcPanel, 1, wxGROW | wxTOP | wxRIGHT, 5);
    auto* pcSizer = new wxBoxSizer(wxHORIZONTAL);
    m_pcPanel->SetSizer(pcSizer);

    m_pcBrowserPane = new PCBrowserPane(m_pcPanel, ID_PCBROWSERPANE, wxDefaultPosition, wxDefaultSize, kPaneStyle);
    m_pcBrowserPane->SetBackgroundColour(kBlack);
    pcSizer->Add(m_pcBrowserPane, 1, wxGROW | wxALL, 0);

    m_pcArrangerPane = new PCArrangerPane(m_pcPanel, ID_PCARRANGERPANE, wxDefaultPosition, wxSize(270, -1), kPaneStyle);
    m_pcArrangerPane->SetBackgroundColour(kBlack);
    // Proportion 0 keeps the arranger at its 270-pixel width while the browser takes the rest of
    // the row.
    pcSizer->Add(m_pcArrangerPane, 0, wxFIXED_MINSIZE | wxGROW | wxLEFT, 5);

    m_groupSetupPane = new GroupSetupPane(this, ID_GROUPSETUPPANE, wxDefaultPosition, wxDefaultSize, kPaneStyle);
    m_groupSetupPane->SetBackgroundColour(kBlack);
    // Row 1 and column 0 are not growable, so this pane is centred in its cell rather than
    // stretched.
    grid->Add(m_groupSetupPane, 1, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxLEFT | wxBOTTOM, 5);

    m_programPanel = new wxPanel(this, ID_PROGRAMPANEL, wxDefaultPosition, wxDefaultSize, kPaneStyle, wxT("panel"));
    m_programPanel->SetBackgroundColour(kBlack);
    grid->Add(m_programPanel, 1, wxGROW | wxRIGHT | wxBOTTOM, 5);
    auto* programSizer = new wxBoxSizer(wxVERTICAL);
    m_programPanel->SetSizer(programSizer);

    m_programSetupPane =
        new ProgramSetupPane(m_programPanel, ID_PROGRAMSETUPPANE, wxDefaultPosition, wxDefaultSize, kPaneStyle);
    // Program setup takes all the height the controls pane below it does not need.
    programSizer->Add(m_programSetupPane, 1, wxGROW | wxALL, 0);

    m_controlsPane = new ControlsPane(m_programPanel, ID_CONTROLSPANE, wxDefaultPosition, wxDefaultSize,
                                      wxRAISED_BORDER | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE);
    m_controlsPane->SetBackgroundColour(wxColour(192, 192, 192));
    programSizer->Add(m_controlsPane, 0, wxGROW | wxTOP, 5);
}

wxBitmap ClientPane::GetBitmapResource(const wxString&)
{
    return wxNullBitmap;
}

wxIcon ClientPane::GetIconResource(const wxString&)
{
    return wxNullIcon;
}

bool ClientPane::ShowToolTips()
{
    return true;
}
