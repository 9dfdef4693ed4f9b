#pragma once

#include <wx/grid.h>

// Column attribute of AutoPlay: a choice of the play-mode texts, no free text.
class AutoPlayAttr : public wxGridCellAttr {
public:
    AutoPlayAttr();
};
