#pragma once

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <wx/treectrl.h>

class wxGenericDirCtrl;

// A cursor on one item of the file browser (a generic directory control):
// the item's file or folder name, whether it is a usable WAV file, and the
// browser operations on it (select, delete a file, re-read a folder).
// Made on the stack for one handler; GUI thread only.
class PCDirUtils {
public:
    explicit PCDirUtils(wxGenericDirCtrl* dirCtrl);
    explicit PCDirUtils(wxTreeEvent& event);

    PCDirUtils& Init(const wxTreeItemId& id);
    PCDirUtils& Init();

    bool IsOk() const;
    bool IsDir() const;
    bool IsWAV() const;
    wxString GetPath() const;
    const wxFileName& GetFileName() const { return m_fileName; }
    wxTreeItemId GetId() const { return m_item; }
    wxTreeCtrl* GetTreeCtrl() const { return m_tree; }

    void Select();
    // Removes the file behind the item (never a folder) and re-reads its
    // folder, which is then selected. False when nothing was removed.
    bool Delete();
    // Re-reads the item's folder (an expanded folder, or a file's folder).
    void Refresh();
    // Expands each folder of the list; empty entries are skipped.
    void SetExpansions(const wxArrayString& dirs);

private:
    wxTreeCtrl* m_tree;
    wxGenericDirCtrl* m_dirCtrl;
    wxTreeItemId m_item;
    wxFileName m_fileName;
};
