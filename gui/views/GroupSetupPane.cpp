/*
 * Builds the loop group programmer from a table of six Loop entries, one per pad, and from a
 * bottom row with the group name, the group selector and the maximum text. CreateControls walks
 * the table; CreateLoop puts the beats column, the pad panel and the letter column in the order
 * the entry asks for. Each builder writes the widgets it creates through the entry's member
 * pointers, so the public pointers get filled while the layout is built. Init must run first so
 * that those pointers read null until then. Pictures come by key from the IMAGES table.
 */
#include "GroupSetupPane.h"

#include <wx/font.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "GUIIds.h"
#include "XpmResources.h"
#include "bitmaps/invalid.xpm"
#include "bitmaps/looppad.xpm"
#include "bitmaps/muted.xpm"
#include "bitmaps/playing.xpm"

namespace {

// Lookup keys only, each paired in IMAGES with the XPM array included above.
const char PAD_IMAGE[] = "../Resources/bitmaps/looppad.xpm";
const char PLAYING_IMAGE[] = "../Resources/bitmaps/playing.xpm";
const char MUTED_IMAGE[] = "../Resources/bitmaps/muted.xpm";
const char INVALID_IMAGE[] = "../Resources/bitmaps/invalid.xpm";

const XpmResources::Entry IMAGES[] = {
    {PAD_IMAGE, looppad_xpm},
    {PLAYING_IMAGE, playing_xpm},
    {MUTED_IMAGE, muted_xpm},
    {INVALID_IMAGE, invalid_xpm},
};

const wxColour WHITE(255, 255, 255);
const wxColour BLACK(0, 0, 0);
const wxColour LED_BACKGROUND(224, 224, 224);

// Swiss-family font of the given size and weight, with normal style and no underline.
wxFont SwissFont(int points, wxFontWeight weight)
{
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight, false, wxEmptyString);
}

}  // namespace

// Loops A, C and E have their beat count on the left and their letter and
// spinner on the right; B, D and F are their mirror images.
struct GroupSetupPane::Loop {
    const char* letter;
    // When set, the letter column comes first and the beats column last.
    bool mirrored;
    int panelId;
    int padId;
    int spinnerId;
    // The LED's top-left corner inside the pad panel.
    wxPoint ledPosition;
    // Key of the LED's starting picture.
    const char* ledImage;
    int spinnerValue;
    const char* beats;
    // These four fields and spinner hold the addresses of the public members the builders fill.
    wxStaticText** beatsText;
    wxStaticBitmap** pad;
    wxStaticBitmap** led;
    wxStaticBitmap** invalid;
    wxSpinButton** spinner;
};

wxIMPLEMENT_DYNAMIC_CLASS(GroupSetupPane, wxPanel);

wxBEGIN_EVENT_TABLE(GroupSetupPane, wxPanel) wxEND_EVENT_TABLE()

    GroupSetupPane::GroupSetupPane()
{
    Init();
}

GroupSetupPane::GroupSetupPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

GroupSetupPane::~GroupSetupPane() = default;

bool GroupSetupPane::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    wxPanel::Create(parent, id, pos, size, style, "panel");
    CreateControls();
    return true;
}

void GroupSetupPane::Init()
{
    m_BeatsTextA = nullptr;
    m_LoopPadA = nullptr;
    m_LoopLEDA = nullptr;
    m_LoopInvalidA = nullptr;
    m_LoopSpinnerA = nullptr;
    m_LoopSpinnerB = nullptr;
    m_LoopPadB = nullptr;
    m_LoopLEDB = nullptr;
    m_LoopInvalidB = nullptr;
    m_BeatsTextB = nullptr;
    m_BeatsTextC = nullptr;
    m_LoopPadC = nullptr;
    m_LoopLEDC = nullptr;
    m_LoopInvalidC = nullptr;
    m_LoopSpinnerC = nullptr;
    m_LoopSpinnerD = nullptr;
    m_LoopPadD = nullptr;
    m_LoopLEDD = nullptr;
    m_LoopInvalidD = nullptr;
    m_BeatsTextD = nullptr;
    m_BeatsTextE = nullptr;
    m_LoopPadE = nullptr;
    m_LoopLEDE = nullptr;
    m_LoopInvalidE = nullptr;
    m_LoopSpinnerE = nullptr;
    m_LoopSpinnerF = nullptr;
    m_LoopPadF = nullptr;
    m_LoopLEDF = nullptr;
    m_LoopInvalidF = nullptr;
    m_BeatsTextF = nullptr;
    m_GroupNameText = nullptr;
    m_GroupTotalText = nullptr;
    m_GroupRadio1 = nullptr;
    m_GroupRadio2 = nullptr;
    m_GroupRadio3 = nullptr;
    m_MaximumText = nullptr;
    m_MaximumBeatsText = nullptr;
}

void GroupSetupPane::CreateControls()
{
    SetBackgroundColour(BLACK);

    // Two rows and one column with a 5 px row gap; column 0 grows so the group row can span the
    // full width.
    auto* top = new wxFlexGridSizer(2, 1, 5, 0);
    top->AddGrowableCol(0);
    SetSizer(top);

    // The grid fills row by row, so the entries give rows A B, C D and E F, with the plain loops
    // on the left and the mirrored ones on the right. The LED sits at x 4 of the 66 px pad for the
    // left-hand loops and at x 49 or 50 for the right-hand ones.
    const Loop loops[] = {
        {"A", false, ID_LOOPPANELA, ID_LOOPPADA, ID_LOOPSPINNERA, wxPoint(4, 13), PLAYING_IMAGE, 2, "1", &m_BeatsTextA,
         &m_LoopPadA, &m_LoopLEDA, &m_LoopInvalidA, &m_LoopSpinnerA},
        {"B", true, ID_LOOPPANELB, ID_LOOPPADB, ID_LOOPSPINNERB, wxPoint(50, 13), PLAYING_IMAGE, 3, "2", &m_BeatsTextB,
         &m_LoopPadB, &m_LoopLEDB, &m_LoopInvalidB, &m_LoopSpinnerB},
        {"C", false, ID_LOOPPANELC, ID_LOOPPADC, ID_LOOPSPINNERC, wxPoint(4, 13), MUTED_IMAGE, 4, "4", &m_BeatsTextC,
         &m_LoopPadC, &m_LoopLEDC, &m_LoopInvalidC, &m_LoopSpinnerC},
        {"D", true, ID_LOOPPANELD, ID_LOOPPADD, ID_LOOPSPINNERD, wxPoint(49, 13), MUTED_IMAGE, 4, "4", &m_BeatsTextD,
         &m_LoopPadD, &m_LoopLEDD, &m_LoopInvalidD, &m_LoopSpinnerD},
        {"E", false, ID_LOOPPANELE, ID_LOOPPADE, ID_LOOPSPINNERE, wxPoint(4, 13), PLAYING_IMAGE, 5, "8", &m_BeatsTextE,
         &m_LoopPadE, &m_LoopLEDE, &m_LoopInvalidE, &m_LoopSpinnerE},
        {"F", true, ID_LOOPPANELF, ID_LOOPPADF, ID_LOOPSPINNERF, wxPoint(49, 13), PLAYING_IMAGE, 6, "16", &m_BeatsTextF,
         &m_LoopPadF, &m_LoopLEDF, &m_LoopInvalidF, &m_LoopSpinnerF},
    };
    // Three rows and two columns with 20 px gaps in both directions.
    auto* loopGrid = new wxGridSizer(3, 2, 20, 20);
    top->Add(loopGrid, 0, wxALIGN_CENTER | wxTOP, 5);
    for (const Loop& loop : loops)
        loopGrid->Add(CreateLoop(loop), 0, wxALIGN_CENTER);

    // The group row fills the width; a grid item may not be both expanded
    // and centred.
    top->Add(CreateGroupRow(), 0, wxEXPAND | wxTOP, 5);
}

wxSizer* GroupSetupPane::CreateLoop(const Loop& loop)
{
    // One row of three columns with 5 px gaps. For example, A gives beats, pad, letter, while B
    // gives letter, pad, beats.
    auto* columns = new wxFlexGridSizer(1, 3, 0, 5);
    if (loop.mirrored) {
        columns->Add(CreateLetterColumn(loop), 0, wxALIGN_CENTER);
        columns->Add(CreateLoopPanel(loop), 0, wxALIGN_CENTER);
        columns->Add(CreateBeatsColumn(loop), 0, wxALIGN_CENTER);
    } else {
        columns->Add(CreateBeatsColumn(loop), 0, wxALIGN_CENTER);
        columns->Add(CreateLoopPanel(loop), 0, wxALIGN_CENTER);
        columns->Add(CreateLetterColumn(loop), 0, wxALIGN_CENTER);
    }
    return columns;
}

wxSizer* GroupSetupPane::CreateBeatsColumn(const Loop& loop)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    *loop.beatsText = CreateText(_(loop.beats));
    (*loop.beatsText)->SetFont(SwissFont(16, wxFONTWEIGHT_BOLD));
    column->Add(*loop.beatsText, 0, wxALIGN_CENTER_HORIZONTAL);
    // Small caption under the count.
    wxStaticText* caption = CreateText(_("BEATS"));
    caption->SetFont(SwissFont(7, wxFONTWEIGHT_BOLD));
    column->Add(caption, 0, wxALIGN_CENTER_HORIZONTAL);
    return column;
}

wxSizer* GroupSetupPane::CreateLetterColumn(const Loop& loop)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(CreateText(_(loop.letter), wxALIGN_CENTRE_HORIZONTAL), 0, wxALIGN_CENTER_HORIZONTAL);
    *loop.spinner = new wxSpinButton(this, loop.spinnerId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    (*loop.spinner)->SetRange(0, 7);
    (*loop.spinner)->SetValue(loop.spinnerValue);
    (*loop.spinner)->SetBackgroundColour(BLACK);
    column->Add(*loop.spinner, 0, wxALIGN_CENTER_HORIZONTAL);
    return column;
}

wxWindow* GroupSetupPane::CreateLoopPanel(const Loop& loop)
{
    // No sizer: the pad, its LED and its overlay lie at fixed places, and
    // the panel takes the pad's size.
    auto* panel = new wxPanel(this, loop.panelId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    // The pad is placed at 0,0 and is 66 by 47.
    panel->SetBackgroundColour(BLACK);
    *loop.pad =
        new wxStaticBitmap(panel, loop.padId, GetBitmapResource(PAD_IMAGE), wxPoint(0, 0), wxSize(66, 47), wxNO_BORDER);
    *loop.led = new wxStaticBitmap(panel, wxID_STATIC, GetBitmapResource(loop.ledImage), loop.ledPosition,
                                   wxSize(9, 20), wxNO_BORDER);
    (*loop.led)->SetBackgroundColour(LED_BACKGROUND);
    *loop.invalid =
        new wxStaticBitmap(panel, wxID_STATIC, GetBitmapResource(INVALID_IMAGE), wxPoint(22, 13), wxSize(20, 20));
    (*loop.invalid)->Hide();
    return panel;
}

wxSizer* GroupSetupPane::CreateGroupRow()
{
    // One row of three cells with 10 px gaps: the names, the selector and the maximum, in that
    // order.
    auto* row = new wxFlexGridSizer(1, 3, 0, 10);

    auto* names = new wxGridSizer(2, 1, 0, 0);
    m_GroupNameText = CreateText(_("Custom"));
    names->Add(m_GroupNameText, 0, wxALIGN_CENTER);
    m_GroupTotalText = CreateText(_("Group 1"));
    names->Add(m_GroupTotalText, 0, wxALIGN_CENTER);
    row->Add(names, 0, wxALIGN_CENTER);

    auto* selector = new wxBoxSizer(wxVERTICAL);
    // The three digits are added first and fill row 0, and the radios fill row 1, so each digit
    // sits above its radio.
    auto* radios = new wxGridSizer(2, 3, 0, 10);
    for (const char* digit : {"1", "2", "3"}) {
        wxStaticText* text = CreateText(_(digit));
        text->SetFont(SwissFont(9, wxFONTWEIGHT_BOLD));
        radios->Add(text, 0, wxALIGN_CENTER);
    }
    // Radio 1 starts checked and the other two start unchecked; each radio has its own background
    // colour.
    m_GroupRadio1 = new wxRadioButton(this, ID_GROUPRADIO1, wxEmptyString);
    m_GroupRadio1->SetValue(true);
    m_GroupRadio1->SetBackgroundColour(BLACK);
    radios->Add(m_GroupRadio1, 0, wxALIGN_CENTER);
    m_GroupRadio2 = new wxRadioButton(this, ID_GROUPRADIO2, wxEmptyString);
    m_GroupRadio2->SetValue(false);
    m_GroupRadio2->SetBackgroundColour(wxColour(128, 255, 255));
    radios->Add(m_GroupRadio2, 0, wxALIGN_CENTER);
    m_GroupRadio3 = new wxRadioButton(this, ID_GROUPRADIO3, wxEmptyString);
    m_GroupRadio3->SetValue(false);
    m_GroupRadio3->SetBackgroundColour(wxColour(240, 240, 240));
    radios->Add(m_GroupRadio3, 0, wxALIGN_CENTER);
    selector->Add(radios, 0, wxALIGN_CENTER_HORIZONTAL);
    wxStaticText* caption = CreateText(_("LOOP GROUP"));
    caption->SetFont(SwissFont(8, wxFONTWEIGHT_NORMAL));
    selector->Add(caption, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 5);
    row->Add(selector, 0, wxALIGN_CENTER);

    auto* maximum = new wxGridSizer(2, 1, 0, 0);
    m_MaximumText = CreateText(_("Maximum"));
    maximum->Add(m_MaximumText, 0, wxALIGN_CENTER);
    // Fixed starting text for the maximum line.
    m_MaximumBeatsText = CreateText(_("42 Beats"));
    maximum->Add(m_MaximumBeatsText, 0, wxALIGN_CENTER);
    row->Add(maximum, 0, wxALIGN_CENTER);
    return row;
}

// Every label in the pane is white on the black background; style defaults to 0.
wxStaticText* GroupSetupPane::CreateText(const wxString& label, long style)
{
    auto* text = new wxStaticText(this, wxID_STATIC, label, wxDefaultPosition, wxDefaultSize, style);
    text->SetForegroundColour(WHITE);
    return text;
}

// Looks the key up in this file's IMAGES table.
wxBitmap GroupSetupPane::GetBitmapResource(const wxString& name)
{
    return XpmResources::Find(IMAGES, name);
}

wxIcon GroupSetupPane::GetIconResource(const wxString&)
{
    return wxNullIcon;
}

bool GroupSetupPane::ShowToolTips()
{
    return true;
}
