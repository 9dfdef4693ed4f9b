#pragma once

#include <wx/grid.h>

// Column attribute of values the composer shows but never edits.
class ReadOnlyAttr : public wxGridCellAttr {
public:
    ReadOnlyAttr();
};
