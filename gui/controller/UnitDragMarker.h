#pragma once

#include <wx/string.h>

// How the unit's playlist travels in a drag. Its link, "Vortel Pro", is not
// a path, and GTK's file-list format (a list of file URIs) cannot carry a
// relative name: it would arrive as nothing. The drag therefore carries an
// absolute marker path inside this run's cache folder, which never exists
// as a file, and the drop targets turn it back into the link.
class UnitDragMarker {
public:
    // The path a drag of the unit's playlist carries; the bare link when no
    // cache folder can be made.
    static wxString GetPath();
    // True for this run's marker path and for the bare link.
    static bool IsMarker(const wxString& path);
    // The link for a marker, any other path unchanged.
    static wxString ToLink(const wxString& path);
};
