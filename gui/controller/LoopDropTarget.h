#pragma once

#include "DnDDropTarget.h"

class wxGrid;

// The drop target of a loop pad: the pad stands for its loop's row of the
// composer grid, so a drop anywhere on it makes the grid end-drag event for
// that row.
class LoopDropTarget : public DnDDropTarget {
public:
    // loop: 0 to 5, loops A to F.
    LoopDropTarget(wxEvtHandler* handler, wxGrid* grid, int loop);

    bool MakeEvent(wxCoord x, wxCoord y) override;

private:
    int m_loop;
};
