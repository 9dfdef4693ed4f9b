#include "GridEndDragEvent.h"

// Allocated during static initialisation; event tables refer to the type by
// reference, so their order of initialisation does not matter.
wxDEFINE_EVENT(wxEVT_COMMAND_GRID_END_DRAG, wxGridEvent);

std::unique_ptr<wxGridEvent> MakeGridEndDragEvent(wxGrid* grid, int id, int row)
{
    return std::make_unique<wxGridEvent>(id, wxEVT_COMMAND_GRID_END_DRAG, grid, row, -1, -1, -1, true);
}
