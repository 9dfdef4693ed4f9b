/*
 * Checks the control strip pane built into a 900 by 140 frame: the ids, sizes, flags, colours and
 * bitmaps of its child widgets, their order from left to right, the metal texture tiled from the
 * client origin, and the LED display lit by a value. Each test gets a fresh frame and pane from
 * SetUp, which shows the frame and lets it settle; TearDown destroys it. Image loads resources
 * through the pane's own bitmap lookup, and pixel checks read the pane's client area through
 * ScreenGrab. A separate test creates the pane by class name and checks that its children exist
 * only after Create.
 */
#include "ControlsPane.h"

#include <memory>

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "GUIIds.h"
#include "SameImage.h"
#include "ScreenGrab.h"
#include "wxLEDNumberCtrl.h"

namespace {

// The background colour expected on the pane and on most of its children.
const wxColour GREY(192, 192, 192);

wxBitmap Image(const char* file)
{
    // Paths are relative to ../Resources/, so lookups depend on the working directory the tests
    // run in.
    return ControlsPane::GetBitmapResource(wxString("../Resources/") + file);
}

class ControlsPaneTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Control strip", wxDefaultPosition, wxSize(900, 140));
        m_pane = new ControlsPane(m_frame, ID_CONTROLSPANE);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_pane, 0, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
        // Gives the shown frame time to lay out and paint before any pixel is read.
        ScreenGrab::Settle(150);
    }

    void TearDown() override
    {
        // Destroy on a top-level window is deferred; the short settle lets it finish before the
        // next test.
        m_frame->Destroy();
        ScreenGrab::Settle(20);
    }

    // Children of the pane that are static bitmaps, in creation order.
    std::vector<wxStaticBitmap*> Pictures() const
    {
        std::vector<wxStaticBitmap*> pictures;
        for (wxWindow* child : m_pane->GetChildren()) {
            if (auto* picture = dynamic_cast<wxStaticBitmap*>(child))
                pictures.push_back(picture);
        }
        return pictures;
    }

    // Checks the client area's pixels in rows [top, bottom) against the
    // metal tile repeated from the client origin.
    void ExpectTiledRows(const wxImage& image, int top, int bottom) const
    {
        // The tile is taken as 200 by 50 pixels, so the pixel at x 250, y 60 is checked against
        // tile pixel (50, 10).
        const wxImage tile = Image("textures/metal_bg.xpm").ConvertToImage();
        int wrong = 0;
        int firstWrong = -1;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (image.GetRed(x, y) != tile.GetRed(x % 200, y % 50) ||
                    image.GetGreen(x, y) != tile.GetGreen(x % 200, y % 50) ||
                    image.GetBlue(x, y) != tile.GetBlue(x % 200, y % 50)) {
                    // On the first mismatch wrong is still 0, so firstWrong takes x; later
                    // mismatches keep it.
                    firstWrong = wrong++ ? firstWrong : x;
                }
            }
        }
        EXPECT_EQ(0, wrong) << "rows " << top << " to " << bottom << ", first wrong at x " << firstWrong;
    }

    wxFrame* m_frame = nullptr;
    ControlsPane* m_pane = nullptr;
};

TEST_F(ControlsPaneTest, WidgetsAsTheyStartOut)
{
    EXPECT_EQ(ID_CONTROLSPANE, m_pane->GetId());
    EXPECT_EQ("panel", m_pane->GetName());
    EXPECT_EQ(GREY, m_pane->GetBackgroundColour());
    EXPECT_TRUE(m_pane->HasFlag(wxRAISED_BORDER));
    EXPECT_TRUE(m_pane->HasFlag(wxFULL_REPAINT_ON_RESIZE));

    wxLEDNumberCtrl* led = m_pane->m_programNumberLED;
    ASSERT_NE(nullptr, led);
    EXPECT_EQ(ID_PROGRAMNUMBERLED, led->GetId());
    EXPECT_EQ(wxSize(111, 45), led->GetSize());
    EXPECT_TRUE(led->HasFlag(wxSUNKEN_BORDER));
    EXPECT_TRUE(led->GetDrawFaded());
    EXPECT_EQ(wxLED_ALIGN_LEFT, led->GetAlignment());
    EXPECT_EQ(wxColour(35, 31, 32), led->GetBackgroundColour());
    EXPECT_EQ("", led->GetValue());

    wxSpinButton* spinner = m_pane->m_programNumberSpinner;
    ASSERT_NE(nullptr, spinner);
    EXPECT_EQ(ID_PROGRAMNUMBERSPINNER, spinner->GetId());
    EXPECT_EQ(0, spinner->GetMin());
    EXPECT_EQ(98, spinner->GetMax());
    EXPECT_EQ(0, spinner->GetValue());
    EXPECT_TRUE(spinner->HasFlag(wxSP_VERTICAL));
    EXPECT_FALSE(spinner->HasFlag(wxSP_WRAP));
    EXPECT_EQ(GREY, spinner->GetBackgroundColour());
    // Setting 120, outside the 0 to 98 range, must not leave a value above 98.
    spinner->SetValue(120);
    EXPECT_LE(spinner->GetValue(), 98);

    const struct {
        wxBitmapButton* button;
        int id;
    } buttons[] = {{m_pane->m_loadButton, ID_LOADBUTTON}, {m_pane->m_saveButton, ID_SAVEBUTTON}};
    for (const auto& b : buttons) {
        ASSERT_NE(nullptr, b.button);
        EXPECT_EQ(b.id, b.button->GetId());
        EXPECT_TRUE(SameImage(b.button->GetBitmapLabel(), Image("bitmaps/circle_passive.xpm")));
        EXPECT_TRUE(SameImage(b.button->GetBitmapPressed(), Image("bitmaps/circle_active.xpm")));
        EXPECT_TRUE(SameImage(b.button->GetBitmapDisabled(), Image("bitmaps/circle_off.xpm")));
        EXPECT_EQ(GREY, b.button->GetBackgroundColour());
    }

    const struct {
        wxGauge* gauge;
        int id;
        int value;
    } gauges[] = {{m_pane->m_usbGauge, ID_USBGAUGE, 33}, {m_pane->m_flashGauge, ID_FLASHGAUGE, 66}};
    for (const auto& g : gauges) {
        ASSERT_NE(nullptr, g.gauge);
        EXPECT_EQ(g.id, g.gauge->GetId());
        EXPECT_EQ(100, g.gauge->GetRange());
        EXPECT_EQ(g.value, g.gauge->GetValue());
        EXPECT_FALSE(g.gauge->IsVertical());
        EXPECT_EQ(GREY, g.gauge->GetBackgroundColour());
    }
}

TEST_F(ControlsPaneTest, CaptionsAndPictures)
{
    std::vector<wxString> captions;
    for (wxWindow* child : m_pane->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child)) {
            captions.push_back(text->GetLabel());
            EXPECT_EQ(wxID_STATIC, text->GetId());
            EXPECT_EQ(*wxBLACK, text->GetForegroundColour());
            EXPECT_TRUE(text->HasFlag(wxALIGN_CENTRE_HORIZONTAL));
        }
    }
    // Exactly two captions, in creation order.
    EXPECT_EQ((std::vector<wxString>{"LOAD", "SAVE"}), captions);

    const struct {
        int id;
        const char* image;
        wxSize size;
    } pictures[] = {
        {wxID_STATIC, "bitmaps/zs_transfer.xpm", {16, 16}},
        {wxID_STATIC, "bitmaps/zs_memory.xpm", {16, 16}},
        {ID_LOGOBITMAP, "bitmaps/VTProLogo.xpm", {243, 45}},
    };
    // The three pictures are matched in creation order: two 16 by 16 icons, then the logo.
    const std::vector<wxStaticBitmap*> shown = Pictures();
    ASSERT_EQ(3u, shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(pictures[i].id, shown[i]->GetId()) << pictures[i].image;
        EXPECT_EQ(pictures[i].size, shown[i]->GetSize()) << pictures[i].image;
        EXPECT_TRUE(SameImage(shown[i]->GetBitmap(), Image(pictures[i].image))) << pictures[i].image;
    }
}

TEST_F(ControlsPaneTest, LaidOutLeftToRight)
{
    const wxWindow* order[] = {
        m_pane->m_programNumberLED, m_pane->m_programNumberSpinner,
        m_pane->m_loadButton,       m_pane->m_saveButton,
        m_pane->m_usbGauge,         Pictures().back(),
    };
    // Each widget must start right of the previous one's right edge; the flash gauge is left out,
    // as it sits below the USB gauge in the same column.
    for (std::size_t i = 1; i < sizeof order / sizeof order[0]; ++i)
        EXPECT_GT(order[i]->GetPosition().x, order[i - 1]->GetRect().GetRight()) << i;
    EXPECT_EQ(m_pane->m_usbGauge->GetPosition().x, m_pane->m_flashGauge->GetPosition().x);
    EXPECT_LT(m_pane->m_usbGauge->GetRect().GetBottom(), m_pane->m_flashGauge->GetPosition().y);
    // The gauges take the room the strip has to spare.
    EXPECT_GT(m_pane->m_usbGauge->GetSize().x, 50);
}

TEST_F(ControlsPaneTest, MetalTileRepeatsFromTheClientOrigin)
{
    const wxImage image = ScreenGrab::ClientArea(m_pane);
    ScreenGrab::Save(image, "ControlsPane");
    ASSERT_GT(image.GetWidth(), 400);
    ASSERT_GT(image.GetHeight(), 50) << "the strip shows a second row of tiles";
    ExpectTiledRows(image, 0, 5);
    // The bottom rows lie past the 50-pixel tile height, so they show the tile repeating from the
    // client origin.
    ExpectTiledRows(image, image.GetHeight() - 5, image.GetHeight());

    // A wider strip is painted whole again.
    m_frame->SetSize(wxSize(1100, 140));
    m_frame->Layout();
    ScreenGrab::Settle(200);
    const wxImage wider = ScreenGrab::ClientArea(m_pane);
    ASSERT_GT(wider.GetWidth(), image.GetWidth());
    ExpectTiledRows(wider, 0, 5);
}

TEST_F(ControlsPaneTest, ShowsTheProgramDisplay)
{
    m_pane->m_programNumberLED->SetValue("P-07");
    m_pane->m_saveButton->SetBitmapLabel(Image("bitmaps/circle_active.xpm"));
    ScreenGrab::Settle(200);
    ScreenGrab::Save(ScreenGrab::ClientArea(m_pane), "ControlsPane_P-07");
    const wxImage display = ScreenGrab::ClientArea(m_pane->m_programNumberLED);
    // Counts pixels bright in both green and blue; more than 40 of them means segments of the
    // value are lit.
    int lit = 0;
    for (int y = 0; y < display.GetHeight(); ++y) {
        for (int x = 0; x < display.GetWidth(); ++x)
            lit += display.GetGreen(x, y) > 200 && display.GetBlue(x, y) > 200 ? 1 : 0;
    }
    EXPECT_GT(lit, 40);
}

TEST(ControlsPaneByNameTest, CreatedByNameStartsEmpty)
{
    // Creation by name uses the default constructor, which leaves the child pointers null until
    // Create.
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("ControlsPane"));
    auto* pane = dynamic_cast<ControlsPane*>(object.get());
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(nullptr, pane->m_programNumberLED);
    EXPECT_EQ(nullptr, pane->m_flashGauge);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "by name");
    // Once Create succeeds the pane belongs to the frame as its child, so the pointer is let go
    // first and destroying the frame frees the pane.
    object.release();
    ASSERT_TRUE(pane->Create(frame, ID_CONTROLSPANE));
    EXPECT_NE(nullptr, pane->m_programNumberLED);
    EXPECT_NE(nullptr, pane->m_flashGauge);
    EXPECT_TRUE(ControlsPane::ShowToolTips());
    frame->Destroy();
}

}  // namespace
