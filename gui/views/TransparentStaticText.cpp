#include "TransparentStaticText.h"

#include <wx/dcclient.h>
#include <wx/tokenzr.h>

wxIMPLEMENT_DYNAMIC_CLASS(TransparentStaticText, wxGenericStaticText);

wxBEGIN_EVENT_TABLE(TransparentStaticText, wxGenericStaticText) EVT_PAINT(TransparentStaticText::OnPaint)
    wxEND_EVENT_TABLE()

        TransparentStaticText::TransparentStaticText() = default;

TransparentStaticText::TransparentStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                             const wxSize& size, long style, const wxString& name)
{
    Create(parent, id, label, pos, size, style, name);
}

bool TransparentStaticText::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                   const wxSize& size, long style, const wxString& name)
{
    // The toolkit leaves the parent's pixels under a child window that
    // paints no background of its own; that has to be asked for before the
    // window exists. (The toolkit's "transparent" style is for top-level
    // windows on a compositing display and is dropped without one.)
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The generic text's own creation would bind its painter ahead of ours
    // (bound handlers run before the event table); it is done by hand.
    if (!wxControl::Create(parent, id, pos, size, style | wxTRANSPARENT_WINDOW, wxDefaultValidator, name))
        return false;
    SetLabel(label);
    SetInitialSize(size);
    SetBackgroundColour(parent->GetBackgroundColour());
    return true;
}

std::vector<wxString> TransparentStaticText::LinesOf(const wxString& label)
{
    std::vector<wxString> lines;
    wxStringTokenizer pieces(label, "\n", wxTOKEN_STRTOK);
    while (pieces.HasMoreTokens())
        lines.push_back(pieces.GetNextToken());
    return lines;
}

void TransparentStaticText::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    // Some toolkits start the context with the window's own text colour;
    // the letters are black whatever that colour is.
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int lineHeight = dc.GetTextExtent("W").GetHeight();
    const std::vector<wxString> lines = LinesOf(GetLabel());
    for (std::size_t i = 0; i < lines.size(); ++i)
        dc.DrawText(lines[i], 0, static_cast<int>(i) * lineHeight);
}
