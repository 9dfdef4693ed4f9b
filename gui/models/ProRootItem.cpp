/*
 * Root item whose only behaviour is the fixed label "Root".
 */
#include "ProRootItem.h"

ProRootItem::~ProRootItem() = default;

wxString ProRootItem::GetLabel() const
{
    return "Root";
}
