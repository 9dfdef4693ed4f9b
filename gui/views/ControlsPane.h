#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/panel.h>

class wxBitmapButton;
class wxGauge;
class wxLEDNumberCtrl;
class wxSizer;
class wxSpinButton;

// The control strip under the composer grid: program display and spinner,
// the LOAD and SAVE lamps, the USB transfer and flash usage gauges and the
// logo, on a tiled metal background. No logic of its own; the controller
// and the device access layer drive the widgets through the pointers below.
class ControlsPane : public wxPanel {
public:
    ControlsPane();
    ControlsPane(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize,
                 long style = wxRAISED_BORDER | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE);
    ~ControlsPane() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxRAISED_BORDER | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE);
    void Init();
    void CreateControls();

    void OnPaint(wxPaintEvent& event);

    static wxBitmap GetBitmapResource(const wxString& name);
    static wxIcon GetIconResource(const wxString& name);
    static bool ShowToolTips();

    wxLEDNumberCtrl* m_programNumberLED;
    wxSpinButton* m_programNumberSpinner;
    wxBitmapButton* m_loadButton;
    wxBitmapButton* m_saveButton;
    wxGauge* m_usbGauge;
    wxGauge* m_flashGauge;

private:
    wxSizer* CreateDisplayGroup();
    wxSizer* CreateButtonGroup();
    wxSizer* CreateGaugeGroup();
    wxBitmapButton* CreateLampButton(wxWindowID id);
    wxGauge* CreateGauge(wxWindowID id, int value);

    wxDECLARE_DYNAMIC_CLASS(ControlsPane);
    wxDECLARE_EVENT_TABLE();
};
