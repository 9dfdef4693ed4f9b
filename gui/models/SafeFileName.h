#pragma once

#include <wx/string.h>

// Turns a name a user typed or a file carried (a loop name, a playlist
// name) into a base name that stays inside the folder it is put in: no path
// separator, no "..", no leading dot, no control character, never empty.
// Everything else is kept as it is.
class SafeFileName {
public:
    static wxString BaseName(const wxString& name);

    static const wxUniChar REPLACEMENT;
};
