/*
 * Builds the strip as a one-row grid holding the program display, the two lamp buttons, the two
 * gauges and the logo, and paints a tiled texture behind them. The parent-taking constructor runs
 * Init before Create, so every widget pointer reads null until CreateControls and its private
 * group builders create the widgets and store them. Every picture, for widgets and for the paint
 * handler alike, is fetched by key through GetBitmapResource, which searches the IMAGES table.
 */
#include "ControlsPane.h"

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "GUIIds.h"
#include "XpmResources.h"
#include "bitmaps/VTProLogo.xpm"
#include "bitmaps/circle_active.xpm"
#include "bitmaps/circle_off.xpm"
#include "bitmaps/circle_passive.xpm"
#include "bitmaps/zs_memory.xpm"
#include "bitmaps/zs_transfer.xpm"
#include "textures/metal_bg.xpm"
#include "wxLEDNumberCtrl.h"

namespace {

// These strings serve only as lookup keys; each is paired in IMAGES below with the XPM array
// included above.
const char METAL_IMAGE[] = "../Resources/textures/metal_bg.xpm";
const char LAMP_PASSIVE_IMAGE[] = "../Resources/bitmaps/circle_passive.xpm";
const char LAMP_ACTIVE_IMAGE[] = "../Resources/bitmaps/circle_active.xpm";
const char LAMP_OFF_IMAGE[] = "../Resources/bitmaps/circle_off.xpm";
const char TRANSFER_IMAGE[] = "../Resources/bitmaps/zs_transfer.xpm";
const char MEMORY_IMAGE[] = "../Resources/bitmaps/zs_memory.xpm";
const char LOGO_IMAGE[] = "../Resources/bitmaps/VTProLogo.xpm";

// The table GetBitmapResource searches; a key has to be listed here to have a picture.
const XpmResources::Entry IMAGES[] = {
    {METAL_IMAGE, metal_bg_xpm},      {LAMP_PASSIVE_IMAGE, circle_passive_xpm}, {LAMP_ACTIVE_IMAGE, circle_active_xpm},
    {LAMP_OFF_IMAGE, circle_off_xpm}, {TRANSFER_IMAGE, zs_transfer_xpm},        {MEMORY_IMAGE, zs_memory_xpm},
    {LOGO_IMAGE, VTProLogo_xpm},
};

// Set on the strip and on each child widget so the child backgrounds match the strip.
const wxColour STRIP_GREY(192, 192, 192);
const wxColour DISPLAY_BACKGROUND(35, 31, 32);

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ControlsPane, wxPanel);

// Routes paint events to OnPaint, which draws the tiled background.
wxBEGIN_EVENT_TABLE(ControlsPane, wxPanel) EVT_PAINT(ControlsPane::OnPaint) wxEND_EVENT_TABLE()

    ControlsPane::ControlsPane()
{
    // Two-step creation: only the pointers are nulled here, and the caller must call Create before
    // the pane is used.
    Init();
}

ControlsPane::ControlsPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    // Init comes first so the pointers are null before any builder runs.
    Create(parent, id, pos, size, style);
}

ControlsPane::~ControlsPane() = default;

bool ControlsPane::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    // The base window must exist before CreateControls, because every child widget takes this pane
    // as its parent.
    wxPanel::Create(parent, id, pos, size, style, "panel");
    CreateControls();
    return true;
}

void ControlsPane::Init()
{
    m_programNumberLED = nullptr;
    m_programNumberSpinner = nullptr;
    m_loadButton = nullptr;
    m_saveButton = nullptr;
    m_usbGauge = nullptr;
    m_flashGauge = nullptr;
}

void ControlsPane::CreateControls()
{
    SetBackgroundColour(STRIP_GREY);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(top);
    // One row, five columns, no row gap and 10 px between columns; column 2, the gauge group, is
    // the only growable one, so extra width goes to the gauges.
    auto* cells = new wxFlexGridSizer(1, 5, 0, 10);
    cells->AddGrowableCol(2);
    // Proportion 1 lets the grid take the whole width of the strip, with a 5 px border all round.
    top->Add(cells, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    cells->Add(CreateDisplayGroup(), 0, wxALIGN_CENTER);
    cells->Add(CreateButtonGroup(), 0, wxALIGN_CENTER);
    // Expanded only: a grid item may not be both expanded and centred.
    cells->Add(CreateGaugeGroup(), 0, wxEXPAND);
    // The logo is fixed at 243 by 45; wxSHAPED keeps its aspect ratio and wxFIXED_MINSIZE keeps
    // that size as its minimum.
    auto* logo = new wxStaticBitmap(this, ID_LOGOBITMAP, GetBitmapResource(LOGO_IMAGE), wxDefaultPosition,
                                    wxSize(243, 45), wxNO_BORDER | wxFULL_REPAINT_ON_RESIZE);
    logo->SetBackgroundColour(STRIP_GREY);
    cells->Add(logo, 0, wxALIGN_CENTER | wxSHAPED | wxFIXED_MINSIZE);
}

wxSizer* ControlsPane::CreateDisplayGroup()
{
    auto* group = new wxFlexGridSizer(1, 2, 0, 3);
    // The program display is 111 by 45 on a dark background and keeps its shape the same way the
    // logo does.
    m_programNumberLED = new wxLEDNumberCtrl(this, ID_PROGRAMNUMBERLED, wxDefaultPosition, wxSize(111, 45),
                                             wxSUNKEN_BORDER | wxFULL_REPAINT_ON_RESIZE | wxLED_DRAW_FADED);
    m_programNumberLED->SetBackgroundColour(DISPLAY_BACKGROUND);
    group->Add(m_programNumberLED, 0, wxALIGN_CENTER | wxSHAPED | wxFIXED_MINSIZE);
    m_programNumberSpinner =
        new wxSpinButton(this, ID_PROGRAMNUMBERSPINNER, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The spinner steps from 0 to 98 and starts at 0.
    m_programNumberSpinner->SetRange(0, 98);
    m_programNumberSpinner->SetValue(0);
    m_programNumberSpinner->SetBackgroundColour(STRIP_GREY);
    group->Add(m_programNumberSpinner, 0, wxALIGN_CENTER);
    return group;
}

wxSizer* ControlsPane::CreateButtonGroup()
{
    // Two by two: the lamps fill row 0 and the captions row 1, which is the growable row.
    auto* group = new wxFlexGridSizer(2, 2, 2, 10);
    group->AddGrowableRow(1);
    m_loadButton = CreateLampButton(ID_LOADBUTTON);
    group->Add(m_loadButton, 0, wxALIGN_CENTER);
    m_saveButton = CreateLampButton(ID_SAVEBUTTON);
    group->Add(m_saveButton, 0, wxALIGN_CENTER);
    // The captions are added after both buttons, so they land in row 1 in the same order as the
    // lamps: LOAD under the load lamp, SAVE under the save lamp.
    for (const wxString& caption : {_("LOAD"), _("SAVE")}) {
        auto* text =
            new wxStaticText(this, wxID_STATIC, caption, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
        text->SetForegroundColour(*wxBLACK);
        text->SetBackgroundColour(STRIP_GREY);
        // Expanded only: a grid item may not be both expanded and aligned.
        group->Add(text, 0, wxEXPAND);
    }
    return group;
}

wxBitmapButton* ControlsPane::CreateLampButton(wxWindowID id)
{
    // The lamp shows its passive picture at rest, the active one while pressed and the off one
    // while disabled.
    auto* button = new wxBitmapButton(this, id, GetBitmapResource(LAMP_PASSIVE_IMAGE), wxDefaultPosition, wxDefaultSize,
                                      wxBORDER_NONE);
    button->SetBitmapPressed(GetBitmapResource(LAMP_ACTIVE_IMAGE));
    button->SetBitmapDisabled(GetBitmapResource(LAMP_OFF_IMAGE));
    button->SetBackgroundColour(STRIP_GREY);
    return button;
}

wxSizer* ControlsPane::CreateGaugeGroup()
{
    // Two by two: icons in column 0 and gauges in column 1; both rows and column 1 grow, so the
    // gauges stretch.
    auto* group = new wxFlexGridSizer(2, 2, 2, 3);
    group->AddGrowableRow(0);
    group->AddGrowableRow(1);
    group->AddGrowableCol(1);
    // One entry per gauge row: the icon key, the gauge id, its starting value and the member the
    // new gauge is stored in.
    const struct {
        const char* icon;
        wxWindowID id;
        int value;
        wxGauge** gauge;
    } rows[] = {
        {TRANSFER_IMAGE, ID_USBGAUGE, 33, &m_usbGauge},
        {MEMORY_IMAGE, ID_FLASHGAUGE, 66, &m_flashGauge},
    };
    for (const auto& row : rows) {
        auto* icon =
            new wxStaticBitmap(this, wxID_STATIC, GetBitmapResource(row.icon), wxDefaultPosition, wxSize(16, 16));
        icon->SetBackgroundColour(STRIP_GREY);
        group->Add(icon, 0, wxALIGN_CENTER);
        *row.gauge = CreateGauge(row.id, row.value);
        group->Add(*row.gauge, 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
    }
    return group;
}

wxGauge* ControlsPane::CreateGauge(wxWindowID id, int value)
{
    // With a range of 100 the starting values read as fractions: 33 fills a third of the bar and
    // 66 two thirds.
    auto* gauge = new wxGauge(this, id, 100, wxDefaultPosition, wxSize(50, 8), wxGA_HORIZONTAL | wxBORDER_STATIC);
    gauge->SetValue(value);
    gauge->SetBackgroundColour(STRIP_GREY);
    return gauge;
}

// Tiles from the top-left corner, stepping by the tile size. For example, a 500 by 60 area and a
// 100 by 40 tile give x of 0, 100, 200, 300 and 400 and y of 0 and 40, so there are ten draws and
// the bottom row is clipped.
void ControlsPane::OnPaint(wxPaintEvent&)
{
    // The paint DC is created before the early return, so the paint event is still served by a DC
    // when there is nothing to draw.
    wxPaintDC dc(this);
    const wxBitmap tile = GetBitmapResource(METAL_IMAGE);
    // A zero tile width or height would make the loops below step by zero and never end.
    if (!tile.IsOk() || tile.GetWidth() <= 0 || tile.GetHeight() <= 0)
        return;
    const wxSize area = GetClientSize();
    for (int x = 0; x < area.GetWidth(); x += tile.GetWidth()) {
        for (int y = 0; y < area.GetHeight(); y += tile.GetHeight())
            dc.DrawBitmap(tile, x, y, false);
    }
}

// Looks the key up in this file's IMAGES table.
wxBitmap ControlsPane::GetBitmapResource(const wxString& name)
{
    return XpmResources::Find(IMAGES, name);
}

// The pane has no icons, so this always returns a null icon.
wxIcon ControlsPane::GetIconResource(const wxString&)
{
    return wxNullIcon;
}

bool ControlsPane::ShowToolTips()
{
    return true;
}
