#pragma once

#include <vector>

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/string.h>

enum wxLEDValueAlign {
    wxLED_ALIGN_LEFT = 0x01,
    wxLED_ALIGN_RIGHT = 0x02,
    wxLED_ALIGN_CENTER = 0x04,
};

// Window style bit: draw every unlit segment dimly behind the lit ones.
constexpr long wxLED_DRAW_FADED = 0x08;

// A short text shown as glowing blue seven-segment characters on a dark
// background, in four character cells sized from the client height.
class wxLEDNumberCtrl : public wxControl {
public:
    // Segment bits of a cell; -1 (every bit) is the faded all-segments code.
    enum Segment {
        SEG_TOP = 0x01,
        SEG_UPPER_RIGHT = 0x02,
        SEG_LOWER_RIGHT = 0x04,
        SEG_BOTTOM = 0x08,
        SEG_LOWER_LEFT = 0x10,
        SEG_UPPER_LEFT = 0x20,
        SEG_MIDDLE = 0x40,
        SEG_DECIMAL = 0x80,
        SEG_ALL_FADED = -1,
    };

    struct Layout {
        int lineMargin;
        int digitMargin;
        int lineLength;
        int leftStart;
    };

    struct Cell {
        int column;
        int segments;
    };

    // One segment as drawn: a line from (x0, y0) to (x1, y1), or for the
    // decimal point the 2 by 2 ellipse whose corner is (x0, y0).
    struct SegmentShape {
        int x0, y0, x1, y1;
    };

    wxLEDNumberCtrl();
    wxLEDNumberCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxLED_ALIGN_LEFT | wxLED_DRAW_FADED);
    ~wxLEDNumberCtrl() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxLED_ALIGN_LEFT | wxLED_DRAW_FADED);

    void SetValue(const wxString& value, bool redraw = true);
    const wxString& GetValue() const { return m_value; }
    void SetDrawFaded(bool faded, bool redraw = true);
    bool GetDrawFaded() const { return m_drawFaded; }
    void SetAlignment(wxLEDValueAlign alignment, bool redraw = true);
    wxLEDValueAlign GetAlignment() const { return m_alignment; }
    Layout GetLayout() const;
    int countDigits() const { return DIGITS; }

    // Draws the whole control as it looks at the given size; the paint
    // handler draws through this into its off-screen bitmap.
    void Render(wxDC& dc, const wxSize& size);

    // The pure parts of the control, for callers that need no window.
    static int SegmentsOf(wxUniChar ch);
    static Layout ComputeLayout(const wxSize& size, int alignment, int previousLeftStart);
    static std::vector<Cell> LitCells(const wxString& value);
    static std::vector<int> FadedColumns(const wxString& value);
    static SegmentShape ShapeOf(const Layout& layout, int column, int segmentBit);

protected:
    wxSize DoGetBestSize() const override;

    void RecalcInternals(const wxSize& size);
    void DrawDigit(wxDC& dc, int segments, int column, int level);

    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

private:
    static const int DIGITS = 4;

    void InitFields();

    wxString m_value;
    wxLEDValueAlign m_alignment;
    int m_lineMargin;
    int m_digitMargin;
    int m_lineLength;
    bool m_drawFaded;
    int m_leftStartPos;

    wxDECLARE_EVENT_TABLE();
};
