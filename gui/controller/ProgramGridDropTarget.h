#pragma once

#include "DnDDropTarget.h"

class wxGrid;

// The drop target of the composer grid: a grid end-drag event for the row
// under the drop point. The grid hands its drop target to its cell area
// (wxGrid::SetDropTarget), so drops arrive in that window's coordinates; a
// drop below the last row is refused.
class ProgramGridDropTarget : public DnDDropTarget {
public:
    ProgramGridDropTarget(wxEvtHandler* handler, wxGrid* grid);

    bool MakeEvent(wxCoord x, wxCoord y) override;

private:
    // The row at (x, y) in the client coordinates of the grid's cell area,
    // which may be scrolled; -1 for none.
    static int RowAt(wxGrid* grid, wxCoord x, wxCoord y);
};
