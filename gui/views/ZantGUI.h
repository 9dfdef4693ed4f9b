#pragma once

#include <wx/app.h>

// The application: image handlers, the vendor name, and the one main frame.
class ZantGUI : public wxApp {
    wxDECLARE_DYNAMIC_CLASS(ZantGUI);

public:
    ZantGUI();

    void Init();
    bool OnInit() override;
    int OnExit() override;

    // The vendor name names the configuration store, the playlist root and
    // the cache folders, so it is never translated.
    static const wxString& VendorName();
    // The maker's name followed by the product name.
    static wxString FrameTitle();
};
