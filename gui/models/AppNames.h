#pragma once

#include <wx/string.h>

// The application's and the vendor's names as the application object sets
// them, with the one fallback each used when there is no application object
// or it set none. Every folder named after them (the playlist root, the
// cache, the configuration) takes them from here.
class AppNames {
public:
    static const char* const VENDOR_FALLBACK;
    static const char* const APPLICATION_FALLBACK;

    static wxString Vendor();
    static wxString Application();
};
