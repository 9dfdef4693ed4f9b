#pragma once

#include "DnDDropTarget.h"

class wxTreeCtrl;

// The drop target of a program tree (the flash playlist or the arranger):
// a tree end-drag event for the item whose icon or label is under the drop
// point. An empty tree takes a drop anywhere, with an invalid item, so that
// the first playlist can be made by dropping onto it.
class PlaylistDropTarget : public DnDDropTarget {
public:
    PlaylistDropTarget(wxEvtHandler* handler, wxTreeCtrl* tree);

    bool MakeEvent(wxCoord x, wxCoord y) override;
};
