/*
 * Builds a GroupSetupPane inside a real, shown frame and checks the widgets it creates. These
 * cover the six loop pads with their LEDs, invalid marks, spinners and beat counts, the texts and
 * their fonts, the group radio buttons and the mirrored layout of paired loops. They also cover a
 * screenshot of the drawn pane and creation of the pane by class name. The fixture lays the pane
 * out through a sizer and lets the frame settle before any test reads sizes or pixels. Tests reach
 * widgets through the pane's public member pointers or, where no member exists, by scanning its
 * direct children for a static text with a given label.
 */
#include "GroupSetupPane.h"

#include <memory>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "GUIIds.h"
#include "SameImage.h"
#include "ScreenGrab.h"

namespace {

const wxColour WHITE(255, 255, 255);
const wxColour BLACK(0, 0, 0);

// Each test gets a new frame and pane; the frame owns the pane and the sizer, so destroying the
// frame in TearDown frees all of them.
class GroupSetupPaneTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Loop group programmer", wxDefaultPosition, wxSize(420, 340));
        m_pane = new GroupSetupPane(m_frame, ID_GROUPSETUPPANE);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // Proportion 1 with wxEXPAND makes the pane fill the frame's whole client area, and the
        // positions checked later are taken in that layout.
        sizer->Add(m_pane, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        // Layout runs after Show so that the sizer places the pane at the frame's client size as
        // shown.
        m_frame->Layout();
        // Lets the shown frame settle before any test reads geometry or grabs pixels.
        ScreenGrab::Settle(150);
    }

    void TearDown() override
    {
        // Destroy on a top-level window deletes it later, at idle time, so the short settle that
        // follows lets the frame go before the next test builds another one.
        m_frame->Destroy();
        ScreenGrab::Settle(20);
    }

    // Returns the first direct child that is a static text with exactly this label, or null.
    // Because creation order decides which match comes first, TextLabelled("1") would give loop
    // A's beat count rather than the group row's "1", so tests look up only labels that occur
    // once, such as "3".
    wxStaticText* TextLabelled(const wxString& label) const
    {
        for (wxWindow* child : m_pane->GetChildren()) {
            auto* text = dynamic_cast<wxStaticText*>(child);
            if (text && text->GetLabel() == label)
                return text;
        }
        return nullptr;
    }

    // wxFont equality compares size, family, style and weight, so the pane's texts must be created
    // with exactly these values to match.
    static wxFont Swiss(int points, wxFontWeight weight)
    {
        return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight);
    }

    wxFrame* m_frame = nullptr;
    GroupSetupPane* m_pane = nullptr;
};

TEST_F(GroupSetupPaneTest, LoopsAsTheyStartOut)
{
    const GroupSetupPane& p = *m_pane;
    // One row per loop: the ids of the pad's panel, the pad and the spinner, the LED position
    // inside the panel, the LED picture name, the starting spinner value and beat label, and the
    // pane's pointers to that loop's widgets.
    const struct {
        const char* letter;
        int panelId, padId, spinnerId;
        wxPoint led;
        const char* ledImage;
        int spinnerValue;
        const char* beats;
        wxStaticText* beatsText;
        wxStaticBitmap *pad, *ledBitmap, *invalid;
        wxSpinButton* spinner;
    } loops[] = {
        {"A",
         10077,
         10021,
         10009,
         {4, 13},
         "playing",
         2,
         "1",
         p.m_BeatsTextA,
         p.m_LoopPadA,
         p.m_LoopLEDA,
         p.m_LoopInvalidA,
         p.m_LoopSpinnerA},
        {"B",
         10072,
         10028,
         10004,
         {50, 13},
         "playing",
         3,
         "2",
         p.m_BeatsTextB,
         p.m_LoopPadB,
         p.m_LoopLEDB,
         p.m_LoopInvalidB,
         p.m_LoopSpinnerB},
        {"C",
         10069,
         10027,
         10010,
         {4, 13},
         "muted",
         4,
         "4",
         p.m_BeatsTextC,
         p.m_LoopPadC,
         p.m_LoopLEDC,
         p.m_LoopInvalidC,
         p.m_LoopSpinnerC},
        {"D",
         10034,
         10025,
         10015,
         {49, 13},
         "muted",
         4,
         "4",
         p.m_BeatsTextD,
         p.m_LoopPadD,
         p.m_LoopLEDD,
         p.m_LoopInvalidD,
         p.m_LoopSpinnerD},
        {"E",
         10008,
         10033,
         10038,
         {4, 13},
         "playing",
         5,
         "8",
         p.m_BeatsTextE,
         p.m_LoopPadE,
         p.m_LoopLEDE,
         p.m_LoopInvalidE,
         p.m_LoopSpinnerE},
        {"F",
         10040,
         10048,
         10039,
         {49, 13},
         "playing",
         6,
         "16",
         p.m_BeatsTextF,
         p.m_LoopPadF,
         p.m_LoopLEDF,
         p.m_LoopInvalidF,
         p.m_LoopSpinnerF},
    };
    // Reference pictures are fetched by resource name once and compared with each widget's bitmap
    // through SameImage.
    const wxBitmap padImage = GroupSetupPane::GetBitmapResource("../Resources/bitmaps/looppad.xpm");
    const wxBitmap invalidImage = GroupSetupPane::GetBitmapResource("../Resources/bitmaps/invalid.xpm");
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.letter);
        // Every check below dereferences these pointers, so a missing widget ends the test here.
        ASSERT_TRUE(loop.beatsText && loop.pad && loop.ledBitmap && loop.invalid && loop.spinner);
        // The pad bitmap sits in its own panel, and that panel, not the pad, carries the loop's
        // panel id and is the pane's direct child.
        wxWindow* panel = loop.pad->GetParent();
        EXPECT_EQ(loop.panelId, panel->GetId());
        EXPECT_EQ(m_pane, panel->GetParent());
        // The panel has exactly the pad's size and the pad fills it from the origin, so none of
        // the panel's black background shows around the pad.
        EXPECT_EQ(wxSize(66, 47), panel->GetSize());
        EXPECT_EQ(BLACK, panel->GetBackgroundColour());

        EXPECT_EQ(loop.padId, loop.pad->GetId());
        EXPECT_EQ(wxRect(0, 0, 66, 47), loop.pad->GetRect());
        EXPECT_TRUE(SameImage(loop.pad->GetBitmap(), padImage));

        EXPECT_EQ(wxID_STATIC, loop.ledBitmap->GetId());
        EXPECT_EQ(panel, loop.ledBitmap->GetParent());
        // Left-column loops keep the LED at x 4 and right-column loops at x 49 or 50, placing each
        // LED on the outer edge of its pad.
        EXPECT_EQ(wxRect(loop.led, wxSize(9, 20)), loop.ledBitmap->GetRect());
        EXPECT_EQ(wxColour(224, 224, 224), loop.ledBitmap->GetBackgroundColour());
        EXPECT_TRUE(
            SameImage(loop.ledBitmap->GetBitmap(),
                      GroupSetupPane::GetBitmapResource(wxString("../Resources/bitmaps/") + loop.ledImage + ".xpm")));

        EXPECT_EQ(wxID_STATIC, loop.invalid->GetId());
        // Every loop's invalid mark has the same rectangle and starts hidden.
        EXPECT_EQ(wxRect(22, 13, 20, 20), loop.invalid->GetRect());
        EXPECT_FALSE(loop.invalid->IsShown());
        EXPECT_TRUE(SameImage(loop.invalid->GetBitmap(), invalidImage));

        EXPECT_EQ(loop.spinnerId, loop.spinner->GetId());
        EXPECT_EQ(m_pane, loop.spinner->GetParent());
        EXPECT_EQ(0, loop.spinner->GetMin());
        EXPECT_EQ(7, loop.spinner->GetMax());
        // The spinner value and the beat label are kept apart: for example, loop A starts at value
        // 2 with label "1", and loop F at value 6 with label "16".
        EXPECT_EQ(loop.spinnerValue, loop.spinner->GetValue());
        // Masking with the four spin styles shows that only wxSP_VERTICAL is set among them, so
        // the spinner neither wraps past 0 and 7 nor answers arrow keys.
        EXPECT_EQ(wxSP_VERTICAL,
                  loop.spinner->GetWindowStyle() & (wxSP_VERTICAL | wxSP_HORIZONTAL | wxSP_WRAP | wxSP_ARROW_KEYS));
        EXPECT_EQ(BLACK, loop.spinner->GetBackgroundColour());

        EXPECT_EQ(wxID_STATIC, loop.beatsText->GetId());
        EXPECT_EQ(loop.beats, loop.beatsText->GetLabel());
        EXPECT_EQ(WHITE, loop.beatsText->GetForegroundColour());
        EXPECT_EQ(Swiss(16, wxFONTWEIGHT_BOLD), loop.beatsText->GetFont());
    }
}

// Children in the order they are created: the loops column by column
// (A, C, E: beats, pad, letter; B, D, F mirrored), then the group row.
TEST_F(GroupSetupPaneTest, WidgetsAreCreatedInColumnOrder)
{
    wxString order;
    // GetChildren lists windows in creation order, so this string records the order in which the
    // pane built them; any child that is not a text, spinner or radio is written as a panel, and
    // here those are the loop panels.
    for (wxWindow* child : m_pane->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            order << "'" << text->GetLabel() << "' ";
        else if (dynamic_cast<wxSpinButton*>(child))
            order << "spin" << child->GetId() << " ";
        else if (dynamic_cast<wxRadioButton*>(child))
            order << "radio" << child->GetId() << " ";
        else
            order << "panel" << child->GetId() << " ";
    }
    // Tab traversal follows child order, so changing the creation order in the pane also changes
    // keyboard navigation, besides failing this check.
    EXPECT_EQ(
        "'1' 'BEATS' panel10077 'A' spin10009 "
        "'B' spin10004 panel10072 '2' 'BEATS' "
        "'4' 'BEATS' panel10069 'C' spin10010 "
        "'D' spin10015 panel10034 '4' 'BEATS' "
        "'8' 'BEATS' panel10008 'E' spin10038 "
        "'F' spin10039 panel10040 '16' 'BEATS' "
        "'Custom' 'Group 1' '1' '2' '3' radio10049 radio10050 radio10051 'LOOP GROUP' "
        "'Maximum' '42 Beats' ",
        order);
}

TEST_F(GroupSetupPaneTest, TextsAreWhiteInTheirFonts)
{
    // Texts not given a font of their own carry the pane's font, so their expected font is read
    // from the pane rather than fixed.
    const wxFont paneFont = m_pane->GetFont();
    const struct {
        const char* label;
        wxFont font;
        bool centred;
    } texts[] = {
        {"BEATS", Swiss(7, wxFONTWEIGHT_BOLD), false},
        {"3", Swiss(9, wxFONTWEIGHT_BOLD), false},
        {"LOOP GROUP", Swiss(8, wxFONTWEIGHT_NORMAL), false},
        {"A", paneFont, true},
        {"F", paneFont, true},
        {"Custom", paneFont, false},
        {"Group 1", paneFont, false},
        {"Maximum", paneFont, false},
        {"42 Beats", paneFont, false},
    };
    for (const auto& t : texts) {
        wxStaticText* text = TextLabelled(t.label);
        ASSERT_NE(nullptr, text) << t.label;
        EXPECT_EQ(wxID_STATIC, text->GetId()) << t.label;
        EXPECT_EQ(WHITE, text->GetForegroundColour()) << t.label;
        EXPECT_EQ(t.font, text->GetFont()) << t.label;
        // Only the loop letters are centred; HasFlag reads wxALIGN_CENTRE_HORIZONTAL from the
        // window style.
        EXPECT_EQ(t.centred, text->HasFlag(wxALIGN_CENTRE_HORIZONTAL)) << t.label;
    }
    // Each named member must point at the same widget that is found by its starting label.
    EXPECT_EQ(m_pane->m_GroupNameText, TextLabelled("Custom"));
    EXPECT_EQ(m_pane->m_GroupTotalText, TextLabelled("Group 1"));
    EXPECT_EQ(m_pane->m_MaximumText, TextLabelled("Maximum"));
    EXPECT_EQ(m_pane->m_MaximumBeatsText, TextLabelled("42 Beats"));
    EXPECT_EQ(BLACK, m_pane->GetBackgroundColour());
    EXPECT_EQ(ID_GROUPSETUPPANE, m_pane->GetId());
    // "panel" is the name wxPanel gets when none is passed.
    EXPECT_EQ("panel", m_pane->GetName());
}

TEST_F(GroupSetupPaneTest, GroupRadiosFormOneGroup)
{
    const struct {
        wxRadioButton* radio;
        int id;
        bool selected;
        wxColour background;
    } radios[] = {
        {m_pane->m_GroupRadio1, 10049, true, BLACK},
        {m_pane->m_GroupRadio2, 10050, false, wxColour(128, 255, 255)},
        {m_pane->m_GroupRadio3, 10051, false, wxColour(240, 240, 240)},
    };
    for (const auto& r : radios) {
        ASSERT_NE(nullptr, r.radio);
        EXPECT_EQ(r.id, r.radio->GetId());
        EXPECT_EQ("", r.radio->GetLabel());
        EXPECT_EQ(r.selected, r.radio->GetValue()) << r.id;
        EXPECT_EQ(r.background, r.radio->GetBackgroundColour()) << r.id;
        // None of the three radios carries wxRB_GROUP; the selections below show that choosing one
        // still clears the others.
        EXPECT_FALSE(r.radio->HasFlag(wxRB_GROUP));
    }
    // Selecting radio 2 clears radio 1, and then selecting radio 3 clears radio 2, so all three
    // act as one exclusive set.
    m_pane->m_GroupRadio2->SetValue(true);
    EXPECT_FALSE(m_pane->m_GroupRadio1->GetValue());
    EXPECT_TRUE(m_pane->m_GroupRadio2->GetValue());
    m_pane->m_GroupRadio3->SetValue(true);
    EXPECT_FALSE(m_pane->m_GroupRadio2->GetValue());
}

// A and B, C and D, E and F mirror each other: beat counts outside, the
// letters and spinners inside, and each LED on the outer edge of its pad.
TEST_F(GroupSetupPaneTest, PairsAreMirrorImages)
{
    const GroupSetupPane& p = *m_pane;
    const struct {
        wxStaticText* beats;
        wxStaticBitmap* pad;
        wxSpinButton* spinner;
        bool left;
    } loops[] = {
        {p.m_BeatsTextA, p.m_LoopPadA, p.m_LoopSpinnerA, true}, {p.m_BeatsTextB, p.m_LoopPadB, p.m_LoopSpinnerB, false},
        {p.m_BeatsTextC, p.m_LoopPadC, p.m_LoopSpinnerC, true}, {p.m_BeatsTextD, p.m_LoopPadD, p.m_LoopSpinnerD, false},
        {p.m_BeatsTextE, p.m_LoopPadE, p.m_LoopSpinnerE, true}, {p.m_BeatsTextF, p.m_LoopPadF, p.m_LoopSpinnerF, false},
    };
    // Holds the bottom of the last finished row of pads, starting from the pane's top.
    int previousBottom = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        const auto& loop = loops[i];
        // The pad's own rectangle is (0, 0) inside its panel, so its position in the pane comes
        // from the panel.
        const wxRect pad = loop.pad->GetParent()->GetRect();
        const wxRect beats = loop.beats->GetRect();
        const wxRect spinner = loop.spinner->GetRect();
        if (loop.left) {
            // A wxRect's right edge is x + width - 1, so these strict comparisons still pass for
            // rectangles that touch.
            EXPECT_LT(beats.GetRight(), pad.GetLeft()) << i;
            EXPECT_GT(spinner.GetLeft(), pad.GetRight()) << i;
            // For a left loop, i + 1 is its right partner, so the index stays within 0 to 5; the
            // two pads of a pair must not overlap.
            EXPECT_LT(pad.GetRight(), loops[i + 1].pad->GetParent()->GetRect().GetLeft()) << i;
        } else {
            EXPECT_GT(beats.GetLeft(), pad.GetRight()) << i;
            EXPECT_LT(spinner.GetRight(), pad.GetLeft()) << i;
        }
        // Both loops of a pair are checked against the row above, and previousBottom moves only
        // after the right loop; after B, for example, both C and D must start at or below B's
        // bottom.
        EXPECT_GE(pad.GetTop(), previousBottom) << i;
        if (!loop.left)
            previousBottom = pad.GetBottom();
    }
    // The radio row must lie below the last pair, E and F.
    EXPECT_GT(p.m_GroupRadio1->GetPosition().y, previousBottom);
}

TEST_F(GroupSetupPaneTest, ScreenshotShowsPadsOnBlack)
{
    const wxImage image = ScreenGrab::ClientArea(m_pane);
    const wxString path = ScreenGrab::Save(image, "GroupSetupPane");
    ASSERT_TRUE(wxFileExists(path));
    // A pad's face is grey rubber, the pane around it black.
    const wxRect pad = m_pane->m_LoopPadA->GetParent()->GetRect();
    // (33, 30) is the middle column of the 66-pixel-wide pad; the invalid mark there is hidden, so
    // the pad face shows.
    const wxPoint face(pad.x + 33, pad.y + 30);
    // Only the green channel is read, as the brightness of the grey face against black.
    EXPECT_GT(image.GetGreen(face.x, face.y), 40);
    // (2, 2) is expected to show only the pane's black background.
    EXPECT_EQ(0, image.GetGreen(2, 2));
}

TEST(GroupSetupPaneByNameTest, CreatedByNameStartsEmpty)
{
    // wxCreateDynamicObject builds the object through its class registration and default
    // constructor, before any children exist.
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("GroupSetupPane"));
    auto* pane = dynamic_cast<GroupSetupPane*>(object.get());
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(nullptr, pane->m_LoopPadA);
    EXPECT_EQ(nullptr, pane->m_MaximumBeatsText);
    EXPECT_TRUE(pane->IsKindOf(wxCLASSINFO(wxPanel)));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "by name");
    // After Create the frame owns the pane as its child, so the unique_ptr lets go first;
    // otherwise both the unique_ptr and the frame would delete it.
    object.release();
    ASSERT_TRUE(pane->Create(frame, ID_GROUPSETUPPANE));
    EXPECT_NE(nullptr, pane->m_LoopPadA);
    EXPECT_NE(nullptr, pane->m_MaximumBeatsText);
    EXPECT_TRUE(GroupSetupPane::ShowToolTips());
    // Destroying the frame also deletes the pane as its child.
    frame->Destroy();
}

}  // namespace
