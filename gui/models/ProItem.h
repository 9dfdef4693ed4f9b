#pragma once

#include <wx/object.h>
#include <wx/string.h>
#include <wx/treebase.h>

// The data behind one item of a program tree (the unit's programs or the
// PC playlists): what the item is, and the text it is labelled with. The
// tree control owns it and deletes it with its item.
class ProItem : public wxTreeItemData, public wxObject {
public:
    ~ProItem() override;

    virtual bool IsPlaylistLink() const;
    virtual bool IsProgramFile() const;
    virtual bool IsSampleInfo() const;
    virtual wxString GetLabel() const = 0;
};
