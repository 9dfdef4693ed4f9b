/*
 * Turns a file drop on the browser's inner tree into an end-drag event for the item hit.
 */
#include "DirDropTarget.h"

#include <wx/dirctrl.h>
#include <wx/treectrl.h>

DirDropTarget::DirDropTarget(wxEvtHandler* handler, wxGenericDirCtrl* dirCtrl) : DnDDropTarget(handler, dirCtrl) {}

bool DirDropTarget::MakeEvent(wxCoord x, wxCoord y)
{
    wxTreeCtrl* tree = static_cast<wxGenericDirCtrl*>(m_window)->GetTreeCtrl();
    int flags = 0;
    const wxTreeItemId item = tree->HitTest(wxPoint(x, y), flags);
    // A drop on the indent or beside the label hits no icon or label and is refused, and nothing
    // is queued.
    if (!item.IsOk() || !(flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL)))
        return false;
    auto event = std::make_unique<wxTreeEvent>(wxEVT_TREE_END_DRAG, tree, item);
    event->SetPoint(wxPoint(x, y));
    m_event = std::move(event);
    return true;
}
