#pragma once

#include "DnDDropTarget.h"

class wxGenericDirCtrl;

// The drop target of the file browser, installed on the directory control's
// inner tree: a tree end-drag event of that tree (so with its identifier)
// for the folder or file whose icon or label is under the drop point.
class DirDropTarget : public DnDDropTarget {
public:
    DirDropTarget(wxEvtHandler* handler, wxGenericDirCtrl* dirCtrl);

    // (x, y) in the inner tree's client coordinates.
    bool MakeEvent(wxCoord x, wxCoord y) override;
};
