#pragma once

#include "ProItem.h"

// The root of a program tree; its children are the playlists.
class ProRootItem : public ProItem {
public:
    ~ProRootItem() override;

    wxString GetLabel() const override;
};
