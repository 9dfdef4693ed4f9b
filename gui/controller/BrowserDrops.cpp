/*
 * Copies a file dropped on the PC file browser into the folder of the item under the drop. Drags
 * from the unit, drops outside any item, folders, and drops into the file's own folder are
 * ignored. An existing file of the same name is replaced only after the user confirms, and the
 * browser is then refreshed.
 */
#include "BrowserDrops.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/treectrl.h>

#include "DnDHandler.h"
#include "GUIController.h"
#include "PCDirUtils.h"
#include "PathChecks.h"
#include "ProTreeUtils.h"
#include "UnitDragMarker.h"

BrowserDrops::BrowserDrops(GUIController& controller) : m_c(controller) {}

void BrowserDrops::OnEndDrag(wxTreeEvent& event)
{
    PCDirUtils cursor(event);
    const wxFileName path = DnDHandler::GetDragFile(event);
    // A drag from the unit's playlist has no file on disk to copy, and a drop outside any item
    // gives no target folder.
    if (UnitDragMarker::IsMarker(event.GetString()) || path.GetPath(wxPATH_GET_VOLUME) == ProTreeUtils::UNIT_PLAYLIST ||
        !cursor.IsOk()) {
        return;
    }
    // Only files are copied; a folder has no name of its own here.
    if (path.GetFullName().empty() || !wxFileExists(path.GetFullPath())) {
        return;
    }
    const wxString folder = cursor.GetFileName().GetPath(wxPATH_GET_VOLUME);
    // A file dropped into its own folder would be copied onto itself, so nothing is done.
    if (PathChecks::SameFolder(path.GetPath(wxPATH_GET_VOLUME), folder)) {
        return;
    }
    const wxString target = wxFileName(folder, path.GetFullName()).GetFullPath();
    if (PathChecks::Exists(target) &&
        !m_c.Confirm(_("Confirm File Replace"), 0,
                     wxString::Format(_("An item named \"%s\" already exists in this location\nOK to replace it?"),
                                      path.GetFullName()))) {
        return;
    }
    // A link standing under the name is replaced, not written through.
    PathChecks::CopyReplacing(path.GetFullPath(), target);
    cursor.Refresh();
}
