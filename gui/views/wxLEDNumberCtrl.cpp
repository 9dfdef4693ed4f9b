/*
 * Draws an LED-style segment readout with a glow. The value is upper-cased, each character is
 * mapped to a mask of segment bits, and each lit segment is stroked several times with pens that
 * narrow and brighten. Geometry lives in four fields that RecalcInternals fills from the client
 * size on resize, SetValue and SetAlignment. These fields stay -1 until then, and Render draws
 * only the background while they do. Painting goes through an off-screen bitmap copied in one
 * piece, and erase events do nothing, so the window is never cleared between frames.
 */
#include "wxLEDNumberCtrl.h"

#include <wx/bitmap.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

namespace {

// Segment codes of the characters '-' (0x2D) to 'T' (0x54); 0 is a blank
// cell, and '.' is handled apart (it lights the previous cell's point).
const int CHARACTER_CODES[] = {
    0x40, 0x80, 0x00, 0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x67,  // - . / 0-9
    0x00, 0x00, 0x00, 0x00, 0x00, 0x53, 0x00,                                      // : ; < = > ? @
    0x00, 0x7C, 0x00, 0x5E, 0x79, 0x00, 0x3D, 0x00, 0x04, 0x00,                    // A-J
    0x00, 0x00, 0x00, 0x00, 0x5C, 0x73, 0x00, 0x50, 0x00, 0x78,                    // K-T
};
// SegmentsOf checks this range before indexing, and the table starts at FIRST_CHARACTER, so the
// index is the code point minus that of '-'. For example, 'A' (0x41) gives 0x41 - 0x2D = 20, the
// first entry of the A-J row.
const wxUniChar FIRST_CHARACTER = '-';
const wxUniChar LAST_CHARACTER = 'T';

struct Glow {
    int width;
    unsigned char r, g, b;
};

// Widest and darkest first, narrowest and brightest last: a bright core
// with a blue halo.
const Glow GLOW_LEVELS[] = {
    {1, 204, 255, 255},
    {3, 102, 255, 255},
    {5, 0, 153, 255},
    {9, 0, 51, 153},
};
// Used for cells drawn as SEG_ALL_FADED: a single width-3 dark pass at every level, under the lit
// segments.
const Glow FADED_GLOW = {3, 0, 0, 102};

// Keeps small heights from giving zero-pixel margins or segments: a 10-pixel height gives 0.75,
// which is raised to 1.
int AtLeastOne(double value)
{
    return value < 1.0 ? 1 : static_cast<int>(value);
}

}  // namespace

wxBEGIN_EVENT_TABLE(wxLEDNumberCtrl, wxControl) EVT_ERASE_BACKGROUND(wxLEDNumberCtrl::OnEraseBackground)
    EVT_PAINT(wxLEDNumberCtrl::OnPaint) EVT_SIZE(wxLEDNumberCtrl::OnSize) wxEND_EVENT_TABLE()

        wxLEDNumberCtrl::wxLEDNumberCtrl()
{
    InitFields();
}

wxLEDNumberCtrl::wxLEDNumberCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    InitFields();
    Create(parent, id, pos, size, style);
}

wxLEDNumberCtrl::~wxLEDNumberCtrl() = default;

void wxLEDNumberCtrl::InitFields()
{
    m_value.clear();
    m_alignment = wxLED_ALIGN_LEFT;
    m_lineMargin = -1;
    m_digitMargin = -1;
    m_lineLength = -1;
    m_drawFaded = false;
    m_leftStartPos = -1;
}

bool wxLEDNumberCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    // Every pixel is painted by OnPaint; the toolkit must not clear first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const bool created = wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, "control");
    if (style & wxLED_DRAW_FADED)
        SetDrawFaded(true, true);
    if (style & wxLED_ALIGN_CENTER)
        SetAlignment(wxLED_ALIGN_CENTER, true);
    SetBackgroundColour(*wxBLACK);
    return created;
}

void wxLEDNumberCtrl::SetValue(const wxString& value, bool redraw)
{
    if (value == m_value)
        return;
    m_value = value.Upper();
    // Layout depends only on size and alignment. Recomputing here fills the fields even if no size
    // event has arrived yet, so the next paint is not reduced to background.
    RecalcInternals(GetClientSize());
    if (redraw)
        Refresh(false);
}

void wxLEDNumberCtrl::SetDrawFaded(bool faded, bool redraw)
{
    if (faded == m_drawFaded)
        return;
    m_drawFaded = faded;
    if (redraw)
        Refresh(false);
}

void wxLEDNumberCtrl::SetAlignment(wxLEDValueAlign alignment, bool redraw)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    RecalcInternals(GetClientSize());
    if (redraw)
        Refresh(false);
}

wxLEDNumberCtrl::Layout wxLEDNumberCtrl::GetLayout() const
{
    return {m_lineMargin, m_digitMargin, m_lineLength, m_leftStartPos};
}

int wxLEDNumberCtrl::SegmentsOf(wxUniChar ch)
{
    if (ch < FIRST_CHARACTER || ch > LAST_CHARACTER)
        return 0;
    return CHARACTER_CODES[ch.GetValue() - FIRST_CHARACTER.GetValue()];
}

wxLEDNumberCtrl::Layout wxLEDNumberCtrl::ComputeLayout(const wxSize& size, int alignment, int previousLeftStart)
{
    Layout layout;
    // For a 40-pixel-high client this gives a margin of 3, a segment length of 11 and a digit gap
    // of 15. Each cell then advances 26 pixels, and the bottom segment sits at 5*3 + 2*11 = 37.
    layout.lineMargin = AtLeastOne(size.GetHeight() * 0.075);
    layout.lineLength = AtLeastOne(size.GetHeight() * 0.275);
    layout.digitMargin = 5 * layout.lineMargin;
    // Width is reserved for DIGITS cells whatever the value's length, so right and centre
    // alignment place the full readout, not the shown text. Centring goes negative when the
    // control is narrower than that.
    const int textWidth = DIGITS * (layout.digitMargin + layout.lineLength);
    switch (alignment) {
        case wxLED_ALIGN_LEFT:
            layout.leftStart = layout.lineMargin;
            break;
        case wxLED_ALIGN_RIGHT:
            layout.leftStart = size.GetWidth() - textWidth - layout.lineMargin;
            break;
        case wxLED_ALIGN_CENTER:
            layout.leftStart = (size.GetWidth() - textWidth) / 2;
            break;
        default:
            // Any other alignment keeps the previous start, which is -1 before the first layout.
            layout.leftStart = previousLeftStart;
            break;
    }
    return layout;
}

std::vector<wxLEDNumberCtrl::Cell> wxLEDNumberCtrl::LitCells(const wxString& value)
{
    std::vector<Cell> cells;
    int column = 0;
    for (wxUniChar ch : value) {
        if (ch == '.') {
            // A point adds the decimal segment to the cell before it and takes no column of its
            // own; a leading '.' gives column -1. For example, "1.5" yields {0,'1'},
            // {0,SEG_DECIMAL}, {1,'5'}.
            cells.push_back({column - 1, SEG_DECIMAL});
            continue;
        }
        const int code = SegmentsOf(ch);
        // Characters with code 0, such as a space or an unsupported letter, still take a column
        // but add no cell.
        if (code != 0)
            cells.push_back({column, code});
        ++column;
    }
    return cells;
}

std::vector<int> wxLEDNumberCtrl::FadedColumns(const wxString& value)
{
    std::vector<int> columns;
    int column = 0;
    for (wxUniChar ch : value) {
        if (ch != '.')
            columns.push_back(column++);
    }
    return columns;
}

wxLEDNumberCtrl::SegmentShape wxLEDNumberCtrl::ShapeOf(const Layout& layout, int column, int segmentBit)
{
    const int lm = layout.lineMargin;
    const int ll = layout.lineLength;
    // Each column advances lineLength plus digitMargin from leftStart; the x and y values below
    // are that cell's segment end points.
    const int x = column * (ll + layout.digitMargin) + layout.leftStart - 1;
    const int x0 = x + lm, x1 = x + 2 * lm, x2 = x + 2 * lm + ll, x3 = x + 3 * lm + ll;
    const int x4 = x + 4 * lm + ll;
    const int y0 = lm, y1 = 2 * lm, y2 = 2 * lm + ll, y3 = 3 * lm + ll;
    const int y4 = 4 * lm + ll, y5 = 4 * lm + 2 * ll, y6 = 5 * lm + 2 * ll;
    switch (segmentBit) {
        case SEG_TOP:
            return {x1, y0, x2, y0};
        case SEG_UPPER_RIGHT:
            return {x3, y1, x3, y2};
        case SEG_LOWER_RIGHT:
            return {x3, y4, x3, y5};
        case SEG_BOTTOM:
            return {x1, y6, x2, y6};
        case SEG_LOWER_LEFT:
            return {x0, y4, x0, y5};
        case SEG_UPPER_LEFT:
            return {x0, y1, x0, y2};
        case SEG_MIDDLE:
            return {x1, y3, x2, y3};
        default:
            // The decimal point is a 2-by-2 box centred just right of and below the bottom-right
            // corner, drawn as an ellipse.
            return {x4 - 1, y6 - 1, x4 + 1, y6 + 1};
    }
}

wxSize wxLEDNumberCtrl::DoGetBestSize() const
{
    return wxSize(DIGITS * 16, 16);
}

void wxLEDNumberCtrl::RecalcInternals(const wxSize& size)
{
    const Layout layout = ComputeLayout(size, m_alignment, m_leftStartPos);
    m_lineMargin = layout.lineMargin;
    m_digitMargin = layout.digitMargin;
    m_lineLength = layout.lineLength;
    m_leftStartPos = layout.leftStart;
}

void wxLEDNumberCtrl::DrawDigit(wxDC& dc, int segments, int column, int level)
{
    Glow glow = FADED_GLOW;
    // Level picks the pass: 3 is the widest, darkest halo and 0 the narrow, bright core.
    // SEG_ALL_FADED uses FADED_GLOW whatever the level.
    if (segments != SEG_ALL_FADED)
        glow = (level >= 1 && level <= 3) ? GLOW_LEVELS[level] : GLOW_LEVELS[0];
    dc.SetPen(wxPen(wxColour(glow.r, glow.g, glow.b), glow.width, wxPENSTYLE_SOLID));
    const Layout layout = GetLayout();
    // Only bits reached by doubling from SEG_TOP up to SEG_DECIMAL are drawn.
    for (int bit = SEG_TOP; bit <= SEG_DECIMAL; bit <<= 1) {
        if (!(segments & bit))
            continue;
        const SegmentShape s = ShapeOf(layout, column, bit);
        if (bit == SEG_DECIMAL)
            dc.DrawEllipse(s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0);
        else
            dc.DrawLine(s.x0, s.y0, s.x1, s.y1);
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The recursion draws the next narrower, brighter pass over this one. Starting at 3 gives four
    // passes, 3 down to 0, matching the table's widest-first order.
    if (level > 0)
        DrawDigit(dc, segments, column, level - 1);
}

void wxLEDNumberCtrl::Render(wxDC& dc, const wxSize& size)
{
    dc.SetBrush(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The whole off-screen bitmap is painted in the background colour first, since nothing else
    // clears it.
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // With no layout yet (fields still -1), only the background is shown.
    if (m_lineMargin < 0)
        return;
    // Faded cells are drawn first so the lit segments land on top of them.
    if (m_drawFaded) {
        for (int column : FadedColumns(m_value))
            DrawDigit(dc, SEG_ALL_FADED, column, 0);
    }
    for (const Cell& cell : LitCells(m_value))
        DrawDigit(dc, cell.segments, cell.column, 3);
}

// Doing nothing here means no clear happens before the buffered paint covers every pixel.
void wxLEDNumberCtrl::OnEraseBackground(wxEraseEvent&) {}

void wxLEDNumberCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    // A control squeezed to nothing has nothing to show; a bitmap of no
    // size cannot be made.
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return;
    // Drawing into a bitmap and copying it once keeps partly drawn frames off the screen.
    wxBitmap buffer(size.GetWidth(), size.GetHeight());
    wxMemoryDC memory(buffer);
    Render(memory, size);
    dc.Blit(0, 0, size.GetWidth(), size.GetHeight(), &memory, 0, 0, wxCOPY);
}

void wxLEDNumberCtrl::OnSize(wxSizeEvent& event)
{
    // The client size, not the window size the event carries: the cells
    // must fit inside a border.
    RecalcInternals(GetClientSize());
    // Skip lets the base class handle the size event as well.
    event.Skip();
}
