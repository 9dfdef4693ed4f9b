/*
 * Turns a drop on a program tree into a tree end-drag event that carries the item hit and the drop
 * point.
 */
#include "PlaylistDropTarget.h"

#include <wx/treectrl.h>

PlaylistDropTarget::PlaylistDropTarget(wxEvtHandler* handler, wxTreeCtrl* tree) : DnDDropTarget(handler, tree) {}

bool PlaylistDropTarget::MakeEvent(wxCoord x, wxCoord y)
{
    auto* tree = static_cast<wxTreeCtrl*>(m_window);
    int flags = 0;
    wxTreeItemId item = tree->HitTest(wxPoint(x, y), flags);
    // A drop beside an item or on no item is refused unless the tree is empty; the event then
    // carries an invalid item.
    if (!item.IsOk() || !(flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL))) {
        if (tree->GetCount() != 0)
            return false;
        item = wxTreeItemId();
    }
    auto event = std::make_unique<wxTreeEvent>(wxEVT_TREE_END_DRAG, tree, item);
    event->SetPoint(wxPoint(x, y));
    m_event = std::move(event);
    return true;
}
