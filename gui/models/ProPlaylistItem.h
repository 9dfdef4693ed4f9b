#pragma once

#include "ProItem.h"

// A playlist: the unit's own ("Vortel Pro") or a playlist folder on the PC,
// identified by its link, the folder's full path.
class ProPlaylistItem : public ProItem {
public:
    static const char* const UNIT_LINK;

    explicit ProPlaylistItem(const wxString& link);
    ~ProPlaylistItem() override;

    bool IsPlaylistLink() const override;
    // The unit's playlist is labelled with its link; a folder with its
    // name less any extension.
    wxString GetLabel() const override;

    wxString m_link;
};
