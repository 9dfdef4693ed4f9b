#pragma once

// Shared parts of the drop-target tests: a handler that records the
// end-drag events reaching it, and the points of real items and rows.

#include <memory>
#include <vector>

#include <wx/event.h>
#include <wx/grid.h>
#include <wx/treectrl.h>

#include "DnDDropTarget.h"
#include "GridEndDragEvent.h"

// Stands in for the drag-and-drop handler: keeps a copy of every end-drag
// event processed by it.
class DropRecorder : public wxEvtHandler {
public:
    DropRecorder()
    {
        Bind(wxEVT_TREE_END_DRAG, &DropRecorder::Keep<wxTreeEvent>, this);
        Bind(wxEVT_COMMAND_GRID_END_DRAG, &DropRecorder::Keep<wxGridEvent>, this);
    }

    size_t Count() const { return m_events.size(); }
    const wxTreeEvent& Tree(size_t i) const { return dynamic_cast<const wxTreeEvent&>(*m_events.at(i)); }
    const wxGridEvent& Grid(size_t i) const { return dynamic_cast<const wxGridEvent&>(*m_events.at(i)); }

private:
    template <class Event>
    void Keep(Event& event)
    {
        m_events.emplace_back(event.Clone());
    }

    std::vector<std::unique_ptr<wxEvent>> m_events;
};

inline wxArrayString Paths(std::initializer_list<const char*> paths)
{
    wxArrayString list;
    for (const char* path : paths)
        list.Add(path);
    return list;
}

// The middle of the item's label, in the tree's client coordinates.
inline wxPoint LabelCentre(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    tree->EnsureVisible(item);
    tree->Update();
    wxRect rect;
    if (!tree->GetBoundingRect(item, rect, true))
        return wxPoint(-1, -1);
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// The middle of a cell in the client coordinates of the grid's cell area,
// where the grid's drop target sits, with the cells scrolled as they are.
inline wxPoint CellCentre(wxGrid* grid, int row, int col)
{
    const wxRect cell = grid->CellToRect(row, col);
    int startX = 0;
    int startY = 0;
    grid->GetViewStart(&startX, &startY);
    int unitX = 0;
    int unitY = 0;
    grid->GetScrollPixelsPerUnit(&unitX, &unitY);
    return wxPoint(cell.x + cell.width / 2 - startX * unitX, cell.y + cell.height / 2 - startY * unitY);
}

inline DnDDropTarget* TargetOf(wxWindow* window)
{
    return dynamic_cast<DnDDropTarget*>(window->GetDropTarget());
}
