#pragma once

#include <wx/grid.h>

// Column attribute of loop names: a text editor limited to what the loop
// record's name field holds.
class LoopNameAttr : public wxGridCellAttr {
public:
    LoopNameAttr();
};
