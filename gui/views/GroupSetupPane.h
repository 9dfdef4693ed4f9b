#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/panel.h>

class wxRadioButton;
class wxSizer;
class wxSpinButton;
class wxStaticBitmap;
class wxStaticText;

// The loop group programmer: six loop pads A to F, each with its state LED,
// "invalid" overlay, letter, length in beats and length spinner, and under
// them the loop group row. It has no behaviour of its own; the controller
// drives the widgets through the public pointers below.
class GroupSetupPane : public wxPanel {
public:
    GroupSetupPane();
    GroupSetupPane(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    ~GroupSetupPane() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    void Init();
    void CreateControls();

    static wxBitmap GetBitmapResource(const wxString& name);
    static wxIcon GetIconResource(const wxString& name);
    static bool ShowToolTips();

    wxStaticText* m_BeatsTextA;
    wxStaticBitmap* m_LoopPadA;
    wxStaticBitmap* m_LoopLEDA;
    wxStaticBitmap* m_LoopInvalidA;
    wxSpinButton* m_LoopSpinnerA;
    wxSpinButton* m_LoopSpinnerB;
    wxStaticBitmap* m_LoopPadB;
    wxStaticBitmap* m_LoopLEDB;
    wxStaticBitmap* m_LoopInvalidB;
    wxStaticText* m_BeatsTextB;
    wxStaticText* m_BeatsTextC;
    wxStaticBitmap* m_LoopPadC;
    wxStaticBitmap* m_LoopLEDC;
    wxStaticBitmap* m_LoopInvalidC;
    wxSpinButton* m_LoopSpinnerC;
    wxSpinButton* m_LoopSpinnerD;
    wxStaticBitmap* m_LoopPadD;
    wxStaticBitmap* m_LoopLEDD;
    wxStaticBitmap* m_LoopInvalidD;
    wxStaticText* m_BeatsTextD;
    wxStaticText* m_BeatsTextE;
    wxStaticBitmap* m_LoopPadE;
    wxStaticBitmap* m_LoopLEDE;
    wxStaticBitmap* m_LoopInvalidE;
    wxSpinButton* m_LoopSpinnerE;
    wxSpinButton* m_LoopSpinnerF;
    wxStaticBitmap* m_LoopPadF;
    wxStaticBitmap* m_LoopLEDF;
    wxStaticBitmap* m_LoopInvalidF;
    wxStaticText* m_BeatsTextF;
    wxStaticText* m_GroupNameText;
    wxStaticText* m_GroupTotalText;
    wxRadioButton* m_GroupRadio1;
    wxRadioButton* m_GroupRadio2;
    wxRadioButton* m_GroupRadio3;
    wxStaticText* m_MaximumText;
    wxStaticText* m_MaximumBeatsText;

private:
    // The widgets of one loop, as the loop's column order creates them.
    struct Loop;

    wxSizer* CreateLoop(const Loop& loop);
    wxSizer* CreateBeatsColumn(const Loop& loop);
    wxSizer* CreateLetterColumn(const Loop& loop);
    wxWindow* CreateLoopPanel(const Loop& loop);
    wxSizer* CreateGroupRow();
    wxStaticText* CreateText(const wxString& label, long style = 0);

    wxDECLARE_DYNAMIC_CLASS(GroupSetupPane);
    wxDECLARE_EVENT_TABLE();
};
