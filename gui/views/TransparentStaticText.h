#pragma once

#include <vector>

#include <wx/generic/stattextg.h>

// A static text that paints only its letters, line by line, over whatever
// its parent shows. Built on the generic static text: the toolkit's native
// label would never see our paint handler.
class TransparentStaticText : public wxGenericStaticText {
public:
    TransparentStaticText();
    TransparentStaticText(wxWindow* parent, wxWindowID id, const wxString& label,
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                          const wxString& name = wxStaticTextNameStr);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxStaticTextNameStr);

    bool HasTransparentBackground() override { return true; }

    virtual void OnPaint(wxPaintEvent& event);

    // The lines a label is drawn as: its pieces between newlines, the empty
    // ones dropped.
    static std::vector<wxString> LinesOf(const wxString& label);

private:
    wxDECLARE_DYNAMIC_CLASS(TransparentStaticText);
    wxDECLARE_EVENT_TABLE();
};
