/*
 * Turns any drop on a loop pad into the composer grid's end-drag event for that pad's fixed loop
 * row.
 */
#include "LoopDropTarget.h"

#include <wx/grid.h>

#include "GridEndDragEvent.h"

LoopDropTarget::LoopDropTarget(wxEvtHandler* handler, wxGrid* grid, int loop)
    : DnDDropTarget(handler, grid), m_loop(loop)
{}

bool LoopDropTarget::MakeEvent(wxCoord, wxCoord)
{
    m_event = MakeGridEndDragEvent(static_cast<wxGrid*>(m_window), m_id, m_loop);
    return true;
}
