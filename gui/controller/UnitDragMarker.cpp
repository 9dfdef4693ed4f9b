/*
 * Converts between the unit's playlist link and an absolute marker path in the temporary folder,
 * so that a drag can carry the link as a file path. GetPath builds the marker, and IsMarker and
 * ToLink compare incoming paths against it after normalising both sides.
 */
#include "UnitDragMarker.h"

#include <wx/filename.h>

#include "ProPlaylistItem.h"
#include "TempPath.h"

namespace {

wxString Normalised(const wxString& path)
{
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

}  // namespace

wxString UnitDragMarker::GetPath()
{
    const wxString dir = TempPath::GetTempPathDir();
    if (dir.empty())
        return ProPlaylistItem::UNIT_LINK;
    return wxFileName(dir, ProPlaylistItem::UNIT_LINK).GetFullPath();
}

bool UnitDragMarker::IsMarker(const wxString& path)
{
    if (path == ProPlaylistItem::UNIT_LINK)
        return true;
    if (path.empty() || !wxFileName(path).IsAbsolute())
        return false;
    const wxString marker = GetPath();
    // If the marker equals the bare link, no folder was available, so only the exact link matched
    // above. Otherwise "dir/./x" and "dir/x" compare equal after normalising.
    return marker != ProPlaylistItem::UNIT_LINK && Normalised(path) == Normalised(marker);
}

wxString UnitDragMarker::ToLink(const wxString& path)
{
    return IsMarker(path) ? wxString(ProPlaylistItem::UNIT_LINK) : path;
}
