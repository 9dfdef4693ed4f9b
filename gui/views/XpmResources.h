#pragma once

#include <cstddef>

#include <wx/bitmap.h>
#include <wx/string.h>

// Pictures compiled in as XPM data and found by the resource file name they
// were drawn under ("../Resources/bitmaps/looppad.xpm"). Each window class
// keeps its own short table; a name matches only as the whole string with
// the same letter case, and any other name gives the null bitmap.
class XpmResources {
public:
    struct Entry {
        const char* name;
        const char* const* xpm;
    };

    template <std::size_t N>
    static wxBitmap Find(const Entry (&table)[N], const wxString& name)
    {
        return Find(table, N, name);
    }

    static wxBitmap Find(const Entry* table, std::size_t count, const wxString& name);
};
