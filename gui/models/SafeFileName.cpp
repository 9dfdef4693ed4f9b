#include "SafeFileName.h"

const wxUniChar SafeFileName::REPLACEMENT = '_';

namespace {

bool IsUnsafeCharacter(wxUniChar c)
{
    const wxUint32 code = c.GetValue();
    // Both separators: a name written on one system may be read on another.
    return c == '/' || c == '\\' || code < 0x20 || code == 0x7F;
}

}  // namespace

wxString SafeFileName::BaseName(const wxString& name)
{
    wxString safe;
    safe.reserve(name.length());
    for (wxUniChar c : name)
        safe += IsUnsafeCharacter(c) ? REPLACEMENT : c;
    // Every pair of dots goes, so neither ".." nor a longer run of dots can
    // name a parent; a leading dot would hide the file.
    while (safe.Replace("..", wxString(REPLACEMENT) + ".") != 0) {
    }
    if (safe.StartsWith("."))
        safe[0] = REPLACEMENT;
    if (safe.empty())
        safe = REPLACEMENT;
    return safe;
}
