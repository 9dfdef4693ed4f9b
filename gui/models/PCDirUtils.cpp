/*
 * Wraps one item of a generic directory control's tree. Construction picks the item, either the
 * selection or an event's item. Init reads the item's path data into a wxFileName, and the queries
 * work from that name and the stored item id. Delete leaves the cursor on the removed file's
 * parent folder.
 */
#include "PCDirUtils.h"

#include <wx/dirctrl.h>

#include "ZantWAV.h"

PCDirUtils::PCDirUtils(wxGenericDirCtrl* dirCtrl)
    : m_tree(dirCtrl ? dirCtrl->GetTreeCtrl() : nullptr), m_dirCtrl(dirCtrl)
{
    Init();
}

PCDirUtils::PCDirUtils(wxTreeEvent& event)
    : m_tree(dynamic_cast<wxTreeCtrl*>(event.GetEventObject())),
      m_dirCtrl(m_tree ? dynamic_cast<wxGenericDirCtrl*>(m_tree->GetParent()) : nullptr)
{
    Init(event.GetItem());
}

PCDirUtils& PCDirUtils::Init(const wxTreeItemId& id)
{
    m_fileName.Clear();
    // Without a tree (an event from some other control) the cursor stands
    // nowhere, so nothing reaches a tree through it.
    m_item = m_tree ? id : wxTreeItemId();
    if (!m_tree || !id.IsOk())
        return *this;
    const auto* data = dynamic_cast<const wxDirItemData*>(m_tree->GetItemData(id));
    if (!data)
        return *this;
    // AssignDir leaves the name and extension empty, which is exactly what IsDir tests.
    if (data->m_isDir)
        m_fileName.AssignDir(data->m_path);
    else
        m_fileName.Assign(data->m_path);
    return *this;
}

PCDirUtils& PCDirUtils::Init()
{
    return Init(m_tree ? m_tree->GetSelection() : wxTreeItemId());
}

bool PCDirUtils::IsOk() const
{
    return m_fileName.IsOk();
}

bool PCDirUtils::IsDir() const
{
    return !m_fileName.HasName() && !m_fileName.HasExt();
}

bool PCDirUtils::IsWAV() const
{
    return IsOk() && !IsDir() && ZantWAVIsWAVFile(m_fileName.GetFullPath().fn_str());
}

wxString PCDirUtils::GetPath() const
{
    return IsOk() ? m_fileName.GetFullPath() : wxString();
}

void PCDirUtils::Select()
{
    if (m_item.IsOk())
        m_tree->SelectItem(m_item);
}

bool PCDirUtils::Delete()
{
    if (!IsOk() || IsDir() || !m_dirCtrl)
        return false;
    const wxString file = m_fileName.GetFullPath();
    // The cursor now moves to the parent folder. Collapsing it and expanding it again after the
    // removal makes the control read the folder again without the file.
    m_tree->SelectItem(m_tree->GetItemParent(m_item));
    Init();
    m_dirCtrl->SetPath(GetPath());
    m_tree->Collapse(m_item);
    const bool removed = wxRemoveFile(file);
    m_dirCtrl->ExpandPath(GetPath());
    return removed;
}

void PCDirUtils::Refresh()
{
    if (!m_item.IsOk() || !m_dirCtrl)
        return;
    if (m_tree->IsExpanded(m_item)) {
        m_tree->Collapse(m_item);
        m_dirCtrl->ExpandPath(GetPath());
    } else if (!IsDir()) {
        const wxTreeItemId parent = m_tree->GetItemParent(m_item);
        if (parent.IsOk()) {
            m_tree->Collapse(parent);
            m_dirCtrl->ExpandPath(GetPath());
        }
    }
}

void PCDirUtils::SetExpansions(const wxArrayString& dirs)
{
    if (!m_dirCtrl)
        return;
    for (const wxString& dir : dirs) {
        if (!dir.empty())
            m_dirCtrl->ExpandPath(dir);
    }
}
