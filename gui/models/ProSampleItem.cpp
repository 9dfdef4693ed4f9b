/*
 * Labels a loop item from the record it points into, turning the record's id into a letter.
 */
#include "ProSampleItem.h"

#include "VTProUtils.h"

ProSampleItem::ProSampleItem(CSampleInfo& info) : m_info(&info) {}

ProSampleItem::~ProSampleItem() = default;

bool ProSampleItem::IsSampleInfo() const
{
    return true;
}

wxString ProSampleItem::GetLabel() const
{
    // An m_wID of 2 gives 'A' + 2, which is the letter C.
    return wxString::Format("%c: ", static_cast<char>('A' + m_info->m_wID)) +
           VTProUtils::LoopName2String(m_info->m_szLoopName);
}
