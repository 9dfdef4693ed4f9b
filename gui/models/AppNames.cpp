#include "AppNames.h"

#include <wx/app.h>

const char* const AppNames::VENDOR_FALLBACK = "ZantSound";
const char* const AppNames::APPLICATION_FALLBACK = "VTProArranger";

wxString AppNames::Vendor()
{
    const wxString vendor = wxTheApp ? wxTheApp->GetVendorName() : wxString();
    return vendor.empty() ? wxString(VENDOR_FALLBACK) : vendor;
}

wxString AppNames::Application()
{
    // wxApp falls back on the executable's name by itself; only a missing
    // application object needs the program's own name.
    const wxString app = wxTheApp ? wxTheApp->GetAppName() : wxString();
    return app.empty() ? wxString(APPLICATION_FALLBACK) : app;
}
