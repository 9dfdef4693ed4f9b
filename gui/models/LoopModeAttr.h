#pragma once

#include <wx/grid.h>

// Column attribute of the loop mode: a choice of the loop-mode texts, no free
// text.
class LoopModeAttr : public wxGridCellAttr {
public:
    LoopModeAttr();
};
