/*
 * Every kind query defaults to false, and each shown item class overrides at most one of them.
 */
#include "ProItem.h"

ProItem::~ProItem() = default;

bool ProItem::IsPlaylistLink() const
{
    return false;
}

bool ProItem::IsProgramFile() const
{
    return false;
}

bool ProItem::IsSampleInfo() const
{
    return false;
}
