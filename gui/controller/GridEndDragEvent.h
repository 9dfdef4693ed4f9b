#pragma once

#include <memory>

#include <wx/event.h>
#include <wx/grid.h>

// The event a drop on the composer grid or on a loop pad turns into: a grid
// event for the row (the loop) that received the dropped path. The toolkit
// has no end-drag event for grids, so the program has its own type.
wxDECLARE_EVENT(wxEVT_COMMAND_GRID_END_DRAG, wxGridEvent);

// Event table entry for it, matching the identifier of the grid.
#define EVT_COMMAND_GRID_END_DRAG(id, fn) wx__DECLARE_EVT1(wxEVT_COMMAND_GRID_END_DRAG, id, wxGridEventHandler(fn))

// The end-drag event for row of grid, raised under identifier id: no column,
// no position, selecting, no modifier keys.
std::unique_ptr<wxGridEvent> MakeGridEndDragEvent(wxGrid* grid, int id, int row);
