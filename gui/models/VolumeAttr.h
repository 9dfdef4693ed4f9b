#pragma once

#include <wx/grid.h>

// Column attribute of the volume: a number editor over the unit's range in
// decibels.
class VolumeAttr : public wxGridCellAttr {
public:
    VolumeAttr();
};
