/*
 * Tests wxLEDNumberCtrl: its character table, the layout arithmetic of ComputeLayout and ShapeOf,
 * how a text becomes lit cells and faded columns, and, through a fixture holding a real
 * sunken-border control in a shown frame, its defaults, sizing, upper-casing and drawing. Drawing
 * is checked by having Render paint into a memory bitmap and sampling the middle of each segment's
 * shape with LookAt, which classes it as lit, faded or dark; one test also compares that render
 * with the toolkit's own drawing of the window.
 */
#include "wxLEDNumberCtrl.h"

#include <algorithm>
#include <map>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "ScreenGrab.h"

// Found by argument lookup: beside the cell type, not in the test's namespace.
bool operator==(const wxLEDNumberCtrl::Cell& a, const wxLEDNumberCtrl::Cell& b)
{
    // Two cells are equal when they have the same column and the same segment bits; EXPECT_EQ on
    // vectors of Cell needs this.
    return a.column == b.column && a.segments == b.segments;
}

std::ostream& operator<<(std::ostream& out, const wxLEDNumberCtrl::Cell& cell)
{
    // The stream goes back to decimal so later output to it is not printed in hex.
    return out << "{" << cell.column << ", 0x" << std::hex << cell.segments << std::dec << "}";
}

namespace {

using Cell = wxLEDNumberCtrl::Cell;
using Layout = wxLEDNumberCtrl::Layout;

TEST(LEDCharacterTableTest, EveryCharacterLightsItsSegments)
{
    // The map lists upper-case letters only, so lower-case letters, like every other character not
    // listed, must light no segments.
    const std::map<char, int> lit = {
        {'-', 0x40}, {'.', 0x80}, {'0', 0x3F}, {'1', 0x06}, {'2', 0x5B}, {'3', 0x4F}, {'4', 0x66}, {'5', 0x6D},
        {'6', 0x7D}, {'7', 0x07}, {'8', 0x7F}, {'9', 0x67}, {'?', 0x53}, {'B', 0x7C}, {'D', 0x5E}, {'E', 0x79},
        {'G', 0x3D}, {'I', 0x04}, {'O', 0x5C}, {'P', 0x73}, {'R', 0x50}, {'T', 0x78},
    };
    // Walks every printable ASCII character, from space to tilde.
    for (int ch = 0x20; ch < 0x7F; ++ch) {
        const auto found = lit.find(char(ch));
        EXPECT_EQ(found == lit.end() ? 0 : found->second, wxLEDNumberCtrl::SegmentsOf(wxUniChar(ch)))
            << "character '" << char(ch) << "'";
    }
    // Characters outside ASCII light nothing, even ones that look like a listed letter or the
    // minus.
    EXPECT_EQ(0, wxLEDNumberCtrl::SegmentsOf(wxUniChar(0x00C9)));  // E with an accent
    EXPECT_EQ(0, wxLEDNumberCtrl::SegmentsOf(wxUniChar(0x2212)));  // minus sign
}

TEST(LEDLayoutTest, CellsFollowTheHeightAndAlignment)
{
    const struct {
        wxSize size;
        int alignment;
        int previousLeft;
        // Worked cases: a height of 41 or 43 gives the same layout while 45 gives a line length of
        // 12; alignment moves only the left start (3 left, 0 right, 1 centre at 107x41); narrow
        // widths give a negative start, such as -9 at 20x10 right; a height of 0 still gives line
        // length 1; alignment 3 with a previous left of 17 yields 17.
        Layout expected;  // line margin, digit margin, line length, left start
    } cases[] = {
        {{107, 41}, wxLED_ALIGN_LEFT, -1, {3, 15, 11, 3}},   {{107, 41}, wxLED_ALIGN_RIGHT, -1, {3, 15, 11, 0}},
        {{107, 41}, wxLED_ALIGN_CENTER, -1, {3, 15, 11, 1}}, {{107, 43}, wxLED_ALIGN_LEFT, -1, {3, 15, 11, 3}},
        {{111, 45}, wxLED_ALIGN_LEFT, -1, {3, 15, 12, 3}},   {{40, 10}, wxLED_ALIGN_LEFT, -1, {1, 5, 2, 1}},
        {{21, 10}, wxLED_ALIGN_CENTER, -1, {1, 5, 2, -3}},   {{20, 10}, wxLED_ALIGN_RIGHT, -1, {1, 5, 2, -9}},
        {{50, 0}, wxLED_ALIGN_LEFT, -1, {1, 5, 1, 1}},       {{107, 41}, 3, 17, {3, 15, 11, 17}},
    };
    for (const auto& c : cases) {
        const Layout got = wxLEDNumberCtrl::ComputeLayout(c.size, c.alignment, c.previousLeft);
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " align " << c.alignment);
        EXPECT_EQ(c.expected.lineMargin, got.lineMargin);
        EXPECT_EQ(c.expected.digitMargin, got.digitMargin);
        EXPECT_EQ(c.expected.lineLength, got.lineLength);
        EXPECT_EQ(c.expected.leftStart, got.leftStart);
    }
}

TEST(LEDLayoutTest, SegmentsLieOnTheCellGrid)
{
    // Gives margins 3 and 15, line length 11 and left start 3.
    const Layout layout = wxLEDNumberCtrl::ComputeLayout({107, 41}, wxLED_ALIGN_LEFT, -1);
    using S = wxLEDNumberCtrl::SegmentShape;
    const struct {
        int column;
        int segment;
        S expected;
    } cases[] = {
        // Cell 0 starts at x 2; pitch 26.
        {0, wxLEDNumberCtrl::SEG_TOP, {8, 3, 19, 3}},
        {0, wxLEDNumberCtrl::SEG_UPPER_RIGHT, {22, 6, 22, 17}},
        {0, wxLEDNumberCtrl::SEG_LOWER_RIGHT, {22, 23, 22, 34}},
        {0, wxLEDNumberCtrl::SEG_BOTTOM, {8, 37, 19, 37}},
        {0, wxLEDNumberCtrl::SEG_LOWER_LEFT, {5, 23, 5, 34}},
        {0, wxLEDNumberCtrl::SEG_UPPER_LEFT, {5, 6, 5, 17}},
        {0, wxLEDNumberCtrl::SEG_MIDDLE, {8, 20, 19, 20}},
        {0, wxLEDNumberCtrl::SEG_DECIMAL, {24, 36, 26, 38}},
        {1, wxLEDNumberCtrl::SEG_TOP, {34, 3, 45, 3}},
        {3, wxLEDNumberCtrl::SEG_MIDDLE, {86, 20, 97, 20}},
        {-1, wxLEDNumberCtrl::SEG_DECIMAL, {-2, 36, 0, 38}},
    };
    for (const auto& c : cases) {
        const S got = wxLEDNumberCtrl::ShapeOf(layout, c.column, c.segment);
        EXPECT_EQ(c.expected.x0, got.x0) << c.column << "/" << c.segment;
        EXPECT_EQ(c.expected.y0, got.y0) << c.column << "/" << c.segment;
        EXPECT_EQ(c.expected.x1, got.x1) << c.column << "/" << c.segment;
        EXPECT_EQ(c.expected.y1, got.y1) << c.column << "/" << c.segment;
    }
}

TEST(LEDLayoutTest, TextsBecomeLitAndFadedCells)
{
    // A "." adds its point to the cell before it, or to column -1 when it comes first; spaces and
    // unknown letters such as "A" light nothing but still take a faded column, while a point alone
    // takes none; a fifth character still gets column 4.
    const struct {
        const char* text;
        std::vector<Cell> lit;
        std::vector<int> faded;
    } cases[] = {
        {"P-07", {{0, 0x73}, {1, 0x40}, {2, 0x3F}, {3, 0x07}}, {0, 1, 2, 3}},
        {"EDIT", {{0, 0x79}, {1, 0x5E}, {2, 0x04}, {3, 0x78}}, {0, 1, 2, 3}},
        {"GRP1", {{0, 0x3D}, {1, 0x50}, {2, 0x73}, {3, 0x06}}, {0, 1, 2, 3}},
        {"----", {{0, 0x40}, {1, 0x40}, {2, 0x40}, {3, 0x40}}, {0, 1, 2, 3}},
        {"P-  ", {{0, 0x73}, {1, 0x40}}, {0, 1, 2, 3}},
        {"1.5", {{0, 0x06}, {0, 0x80}, {1, 0x6D}}, {0, 1}},
        {".5", {{-1, 0x80}, {0, 0x6D}}, {0}},
        {"A?", {{1, 0x53}}, {0, 1}},
        {"12345", {{0, 0x06}, {1, 0x5B}, {2, 0x4F}, {3, 0x66}, {4, 0x6D}}, {0, 1, 2, 3, 4}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.lit, wxLEDNumberCtrl::LitCells(c.text)) << c.text;
        EXPECT_EQ(c.faded, wxLEDNumberCtrl::FadedColumns(c.text)) << c.text;
    }
}

class LEDControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "LED", wxDefaultPosition, wxSize(300, 120));
        // A panel between, or the frame would stretch its only child.
        auto* panel = new wxPanel(m_frame);
        // 111x45 is the outer size; the sunken border leaves a smaller client area, which the
        // layout tests rely on.
        m_led = new wxLEDNumberCtrl(panel, wxID_ANY, wxPoint(10, 10), wxSize(111, 45),
                                    wxSUNKEN_BORDER | wxFULL_REPAINT_ON_RESIZE | wxLED_DRAW_FADED);
        // LookAt and the empty-text test compare pixels against this background colour.
        m_led->SetBackgroundColour(wxColour(35, 31, 32));
        m_frame->Show();
        ScreenGrab::Settle(100);
    }

    void TearDown() override
    {
        m_frame->Destroy();
        ScreenGrab::Settle(20);
    }

    // The inner scope ends the memory DC, which lets go of the bitmap before it is converted.
    wxImage Rendered() const
    {
        const wxSize size = m_led->GetClientSize();
        wxBitmap bitmap(size.GetWidth(), size.GetHeight());
        {
            wxMemoryDC dc(bitmap);
            m_led->Render(dc, size);
        }
        return bitmap.ConvertToImage();
    }

    enum Look { DARK, FADED, LIT };

    // How the middle of one segment looks: lit segments have a pale cyan
    // core, faded ones are deep blue, dark ones show the background. The
    // decimal point is small, so its bluest neighbour counts.
    static Look LookAt(const wxImage& image, const wxLEDNumberCtrl::SegmentShape& s)
    {
        // A 2x2 shape is the decimal point; its centre pixel may miss the dot, so the 3x3 block
        // around it is searched for the highest blue, the centre winning ties.
        int x = (s.x0 + s.x1) / 2, y = (s.y0 + s.y1) / 2;
        if (s.x1 - s.x0 == 2 && s.y1 - s.y0 == 2) {
            const int cx = x, cy = y;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (image.GetBlue(cx + dx, cy + dy) > image.GetBlue(x, y)) {
                        x = cx + dx;
                        y = cy + dy;
                    }
                }
            }
        }
        const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
        // Lit needs green and blue above 200; faded needs green below 100 and blue at least 16
        // above both red and green; anything else must lie within 7 of the background in each
        // channel, or a failure is recorded though DARK is still returned.
        if (g > 200 && b > 200)
            return LIT;
        if (g < 100 && b > std::max(r, g) + 15)
            return FADED;
        EXPECT_TRUE(std::abs(r - 35) < 8 && std::abs(g - 31) < 8 && std::abs(b - 32) < 8)
            << "unexpected colour " << r << "," << g << "," << b << " at " << x << "," << y;
        return DARK;
    }

    void ExpectSegments(const wxString& text, bool faded)
    {
        const wxImage image = Rendered();
        const std::vector<Cell> lit = wxLEDNumberCtrl::LitCells(text);
        // Four columns are what this control has at its size, as the first fixture test checks
        // with countDigits.
        for (int column = 0; column < 4; ++column) {
            int litBits = 0;
            for (const Cell& cell : lit)
                litBits |= cell.column == column ? cell.segments : 0;
            // Only cells that a character of the text takes show faded eights.
            const std::vector<int> taken = wxLEDNumberCtrl::FadedColumns(text);
            const bool fadedCell = faded && std::count(taken.begin(), taken.end(), column) > 0;
            // Eight bits per cell; 0x80 is the point, as the check below treats it.
            for (int bit = 0x01; bit <= 0x80; bit <<= 1) {
                const Look expected = (litBits & bit) ? LIT : fadedCell ? FADED : DARK;
                const Look look = LookAt(image, wxLEDNumberCtrl::ShapeOf(m_led->GetLayout(), column, bit));
                // An unlit point lies in the halo of a lit lower-right or
                // bottom segment, so there only its core tells.
                if (bit == 0x80 && expected != LIT)
                    EXPECT_NE(LIT, look) << text << " cell " << column << " point";
                else
                    EXPECT_EQ(expected, look) << text << " cell " << column << " segment 0x" << std::hex << bit;
            }
        }
    }

    wxFrame* m_frame = nullptr;
    wxLEDNumberCtrl* m_led = nullptr;
};

TEST_F(LEDControlTest, CreatedEmptyFadedLeftAlignedOnBlack)
{
    // Uses the frame as parent so its defaults are seen without the fixture's style or colour.
    wxLEDNumberCtrl plain(m_frame, wxID_ANY);
    EXPECT_EQ("", plain.GetValue());
    EXPECT_FALSE(wxLEDNumberCtrl().GetDrawFaded());
    EXPECT_EQ(wxLED_ALIGN_LEFT, plain.GetAlignment());
    EXPECT_EQ(*wxBLACK, plain.GetBackgroundColour());
    // The best size stays 64x16 whatever the value holds.
    EXPECT_EQ(wxSize(64, 16), plain.GetBestSize());
    plain.SetValue("P-07");
    EXPECT_EQ(wxSize(64, 16), plain.GetBestSize());

    wxLEDNumberCtrl centred(m_frame, wxID_ANY, wxDefaultPosition, wxSize(120, 41), wxLED_ALIGN_CENTER);
    EXPECT_EQ(wxLED_ALIGN_CENTER, centred.GetAlignment());
    EXPECT_FALSE(centred.GetDrawFaded());
    EXPECT_TRUE(m_led->GetDrawFaded());
    EXPECT_EQ(4, m_led->countDigits());
}

TEST_F(LEDControlTest, LaysOutFromTheClientSize)
{
    const wxSize client = m_led->GetClientSize();
    // The border must take room, or the client size could not be told from the outer size.
    ASSERT_LT(client.GetHeight(), 45) << "a sunken border takes room";
    const Layout expected = wxLEDNumberCtrl::ComputeLayout(client, wxLED_ALIGN_LEFT, -1);
    EXPECT_EQ(expected.lineLength, m_led->GetLayout().lineLength);
    // Changing the value alone must not change the layout.
    m_led->SetValue("P-01");
    EXPECT_EQ(expected.lineLength, m_led->GetLayout().lineLength);
    // Setting the size it already has keeps the layout.
    m_led->SetSize(wxSize(111, 45));
    ScreenGrab::Settle(50);
    EXPECT_EQ(expected.lineLength, m_led->GetLayout().lineLength);

    // A taller client gives longer segment lines once resize events have run.
    m_led->SetSize(wxSize(200, 80));
    ScreenGrab::Settle(50);
    const Layout bigger = wxLEDNumberCtrl::ComputeLayout(m_led->GetClientSize(), wxLED_ALIGN_LEFT, -1);
    EXPECT_EQ(bigger.lineLength, m_led->GetLayout().lineLength);
    EXPECT_GT(bigger.lineLength, expected.lineLength);
}

TEST_F(LEDControlTest, StoresTheTextInUpperCase)
{
    m_led->SetValue("edit");
    EXPECT_EQ("EDIT", m_led->GetValue());
    m_led->SetValue("EDIT");
    EXPECT_EQ("EDIT", m_led->GetValue());
    // The second argument does not stop the upper-casing.
    m_led->SetValue("grp1", false);
    EXPECT_EQ("GRP1", m_led->GetValue());
}

TEST_F(LEDControlTest, DrawsLitFadedAndDarkSegments)
{
    // Each text is checked with faded cells on, then off; "8.8.8.8." lights every segment and
    // point, "P-  " leaves two cells dark but faded.
    for (const char* text : {"P-07", "EDIT", "GRP1", "----", "P-  ", "1.5", "8.8.8.8."}) {
        m_led->SetDrawFaded(true);
        m_led->SetValue(text);
        ExpectSegments(text, true);
        m_led->SetDrawFaded(false);
        ExpectSegments(text, false);
    }
}

TEST_F(LEDControlTest, EmptyTextPaintsTheBackgroundOnly)
{
    m_led->SetValue("");
    const wxImage image = Rendered();
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            // ASSERT stops at the first wrong pixel rather than reporting every one.
            ASSERT_EQ(35, image.GetRed(x, y)) << x << "," << y;
            ASSERT_EQ(31, image.GetGreen(x, y)) << x << "," << y;
            ASSERT_EQ(32, image.GetBlue(x, y)) << x << "," << y;
        }
    }
}

TEST_F(LEDControlTest, WindowShowsWhatItRenders)
{
    m_led->SetValue("P-07");
    // Update and Settle let the paint reach the window before the toolkit draws it.
    m_led->Update();
    ScreenGrab::Settle(200);
    const wxImage screen = ScreenGrab::ClientArea(m_led);
    ScreenGrab::Save(screen, "led_P-07");
    const wxImage rendered = Rendered();
    // ClientArea cuts the toolkit's drawing to the client size, so the two images must match in
    // size before being compared.
    ASSERT_EQ(rendered.GetSize(), screen.GetSize());
    int differing = 0;
    for (int y = 0; y < screen.GetHeight(); ++y) {
        for (int x = 0; x < screen.GetWidth(); ++x) {
            // Only green is compared, with a tolerance of 16; under 1% may differ, so a 100x40
            // client allows at most 39 pixels.
            differing += std::abs(screen.GetGreen(x, y) - rendered.GetGreen(x, y)) > 16 ? 1 : 0;
        }
    }
    EXPECT_LT(differing, screen.GetWidth() * screen.GetHeight() / 100);
}

TEST_F(LEDControlTest, SqueezedToNothingPaintsNothing)
{
    m_led->SetValue("P-07");
    // Painting at zero size must not fail; the value must survive the squeeze and the return to
    // full size.
    m_led->SetSize(wxSize(0, 0));
    m_led->Refresh();
    m_led->Update();
    ScreenGrab::Settle(50);
    m_led->SetSize(wxSize(111, 45));
    ScreenGrab::Settle(50);
    EXPECT_EQ("P-07", m_led->GetValue());
}

}  // namespace
