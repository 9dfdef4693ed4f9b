/*
 * Stores a playlist's link and derives its label from it. The unit's link is shown as it stands,
 * while a PC folder's path is split down to its name.
 */
#include "ProPlaylistItem.h"

#include <wx/filename.h>

// Init(link) and AddPlaylist compare links against this text.
const char* const ProPlaylistItem::UNIT_LINK = "Vortel Pro";

ProPlaylistItem::ProPlaylistItem(const wxString& link) : m_link(link) {}

ProPlaylistItem::~ProPlaylistItem() = default;

bool ProPlaylistItem::IsPlaylistLink() const
{
    return true;
}

wxString ProPlaylistItem::GetLabel() const
{
    if (m_link == UNIT_LINK)
        return m_link;
    wxString name;
    wxFileName::SplitPath(m_link, nullptr, &name, nullptr);
    return name;
}
