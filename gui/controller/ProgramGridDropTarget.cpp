#include "ProgramGridDropTarget.h"

#include <wx/grid.h>

#include "GridEndDragEvent.h"

ProgramGridDropTarget::ProgramGridDropTarget(wxEvtHandler* handler, wxGrid* grid) : DnDDropTarget(handler, grid) {}

bool ProgramGridDropTarget::MakeEvent(wxCoord x, wxCoord y)
{
    auto* grid = static_cast<wxGrid*>(m_window);
    const int row = RowAt(grid, x, y);
    if (row < 0)
        return false;
    m_event = MakeGridEndDragEvent(grid, m_id, row);
    return true;
}

int ProgramGridDropTarget::RowAt(wxGrid* grid, wxCoord x, wxCoord y)
{
    // The grid installs its drop target on its cell area, so the point is in
    // that window: below the labels, and scrolled with the cells.
    const wxWindow* cells = grid->GetGridWindow();
    if (y < 0 || y >= cells->GetClientSize().y)
        return -1;
    int unscrolledX = 0;
    int unscrolledY = 0;
    grid->CalcUnscrolledPosition(x, y, &unscrolledX, &unscrolledY);
    return grid->YToRow(unscrolledY);
}
