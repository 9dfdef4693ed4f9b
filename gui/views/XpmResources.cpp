/*
 * A linear scan returns the first row whose name matches exactly, else wxNullBitmap.
 */
#include "XpmResources.h"

wxBitmap XpmResources::Find(const Entry* table, std::size_t count, const wxString& name)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (name == wxString::FromAscii(table[i].name))
            return wxBitmap(table[i].xpm);
    }
    return wxNullBitmap;
}
