/*
 * Tests TransparentStaticText: how a label splits into lines, that drawn letters leave the
 * parent's picture showing between and around them, and that the class can be created by name. A
 * PicturePanel paints a known gradient, the fixture places a text on it inside a shown frame,
 * ScreenGrab captures the panel after Settle lets the paints happen, and CountPixels sorts each
 * pixel of the text's rectangle as picture, darker than the picture, or anything else.
 */
#include "TransparentStaticText.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "ScreenGrab.h"

namespace {

TEST(TransparentStaticTextLinesTest, EmptyPiecesAreDropped)
{
    // Blank pieces between, before and after newlines vanish, while a line holding only a space is
    // kept; an empty label gives no lines.
    const struct {
        const char* label;
        std::vector<wxString> lines;
    } cases[] = {
        {"one\ntwo\nthree", {"one", "two", "three"}},
        {"one\n\ntwo", {"one", "two"}},
        {"\none\n", {"one"}},
        {"", {}},
        {"\n\n", {}},
        {" \n", {" "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lines, TransparentStaticText::LinesOf(c.label)) << c.label;
}

// A warm gradient no letter or background colour of the test uses.
wxColour Picture(int x, int y)
{
    // Red spans 200 to 249, green 120 to 199, blue 40 to 99, so at (25, 30) the picture is (225,
    // 150, 95); the red foreground and magenta background, both with red 255, can never match or
    // be darker than it.
    return wxColour(200 + x % 50, 120 + y % 80, 40 + (x + y) % 60);
}

// The parent: paints the picture over its whole client area.
class PicturePanel : public wxPanel {
public:
    explicit PicturePanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
    {
        // The panel's own handler paints every pixel; the magenta colour is what the text reports
        // as its background (see the last test), so a text filling its background would show up as
        // "other".
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetBackgroundColour(wxColour(255, 0, 255));
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            const wxSize size = GetClientSize();
            for (int y = 0; y < size.GetHeight(); ++y) {
                for (int x = 0; x < size.GetWidth(); ++x) {
                    // Drawn point by point so every pixel has exactly the value Picture gives,
                    // which CountPixels compares against.
                    dc.SetPen(wxPen(Picture(x, y)));
                    dc.DrawPoint(x, y);
                }
            }
        });
    }
};

class TransparentStaticTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "text", wxDefaultPosition, wxSize(320, 200));
        m_panel = new PicturePanel(m_frame);
        m_frame->Show();
    }

    void TearDown() override
    {
        // Destroy only schedules deletion; letting the event loop run removes the frame before the
        // next test makes its own.
        m_frame->Destroy();
        ScreenGrab::Settle(20);
    }

    TransparentStaticText* AddText(const wxString& label)
    {
        // The position is in panel coordinates, which are also the coordinates of the panel's
        // captured image.
        auto* text = new TransparentStaticText(m_panel, wxID_STATIC, label, wxPoint(20, 20), wxSize(240, 120));
        // The tests expect no "other" pixels, so any red showing in the capture fails them.
        text->SetForegroundColour(wxColour(255, 0, 0));
        text->SetFont(wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
        return text;
    }

    struct Counts {
        int picture = 0;
        int dark = 0;
        int other = 0;
    };

    // Pixels of the panel inside the text's rows [top, bottom).
    Counts CountPixels(const wxImage& image, const wxRect& text, int top, int bottom) const
    {
        Counts counts;
        // top and bottom are relative to the text's rectangle, so (0, h) is its first line of
        // height h.
        for (int y = text.y + top; y < text.y + bottom; ++y) {
            for (int x = text.x; x < text.x + text.width; ++x) {
                const wxColour expected = Picture(x, y);
                const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                // A pixel no brighter than the picture in every channel counts as dark; one
                // channel above it, as red 255 always is, makes it other.
                if (r == expected.Red() && g == expected.Green() && b == expected.Blue())
                    ++counts.picture;
                else if (r <= expected.Red() && g <= expected.Green() && b <= expected.Blue())
                    ++counts.dark;  // a letter, black blended into the picture
                else
                    ++counts.other;
            }
        }
        return counts;
    }

    wxFrame* m_frame = nullptr;
    PicturePanel* m_panel = nullptr;
};

TEST_F(TransparentStaticTextTest, LettersOverThePictureLeaveItBetweenThem)
{
    // With blank pieces dropped this label gives two lines, so everything below the second one
    // must be untouched picture.
    TransparentStaticText* text = AddText("Vortel Pro\n\nLoading programs\n");
    ScreenGrab::Settle(300);
    const wxImage image = ScreenGrab::ClientArea(m_panel);
    ScreenGrab::Save(image, "transparent_text");
    const wxRect rect = text->GetRect();
    wxClientDC dc(text);
    dc.SetFont(text->GetFont());
    // The height of "W" in the text's font serves as the line height for splitting the rectangle
    // into rows.
    const int h = dc.GetTextExtent("W").GetHeight();

    // Two lines, one after the other: the blank line between takes no room.
    const Counts first = CountPixels(image, rect, 0, h);
    const Counts second = CountPixels(image, rect, h, 2 * h);
    const Counts below = CountPixels(image, rect, 2 * h, rect.height);
    EXPECT_GT(first.dark, 50);
    EXPECT_GT(second.dark, 50);
    // More picture than letter pixels in the first line shows the background between letters was
    // not filled in.
    EXPECT_GT(first.picture, first.dark);
    EXPECT_EQ(0, first.other + second.other) << "no background, no red foreground";
    // With the 240x120 rectangle and, say, h of 22, all 240 * 76 pixels below the second line must
    // equal the picture.
    EXPECT_EQ(below.picture, rect.width * (rect.height - 2 * h));
}

TEST_F(TransparentStaticTextTest, EmptyLabelDrawsNothing)
{
    TransparentStaticText* text = AddText("");
    ScreenGrab::Settle(200);
    const wxImage image = ScreenGrab::ClientArea(m_panel);
    const wxRect rect = text->GetRect();
    // With no lines, every pixel of the text's rectangle must still show the picture.
    EXPECT_EQ(rect.width * rect.height, CountPixels(image, rect, 0, rect.height).picture);
}

TEST_F(TransparentStaticTextTest, CreatableByNameWithTheParentsColour)
{
    // Created through wxWidgets' run-time type table; the unique_ptr deletes the object if the
    // cast fails.
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("TransparentStaticText"));
    auto* text = dynamic_cast<TransparentStaticText*>(object.get());
    ASSERT_NE(nullptr, text);
    // Ownership passes to the panel that Create makes the window's parent.
    object.release();
    ASSERT_TRUE(text->Create(m_panel, wxID_STATIC, "Hello"));
    EXPECT_TRUE(text->HasTransparentBackground());
    EXPECT_EQ(m_panel->GetBackgroundColour(), text->GetBackgroundColour());
    // The paint background style means the text paints its own area, leaving the parent's picture
    // to show.
    EXPECT_EQ(wxBG_STYLE_PAINT, text->GetBackgroundStyle());
    EXPECT_EQ("Hello", text->GetLabel());
}

}  // namespace
