#pragma once

#include <wx/arrstr.h>
#include <wx/dir.h>

// Collects the files and folders below a folder, and deletes them.
class wxDirTraverserAll : public wxDirTraverser {
public:
    // Either array may be null when that kind of entry is not wanted.
    wxDirTraverserAll(wxArrayString* dirs, wxArrayString* files);
    ~wxDirTraverserAll() override;

    wxDirTraverseResult OnFile(const wxString& filename) override;
    wxDirTraverseResult OnDir(const wxString& dirname) override;

    // Deletes every file and folder below the folder, which itself stays.
    // Symbolic links are removed, never followed; a folder argument that is
    // not a real folder (a link to one included) is refused with false and
    // left alone. True when everything went or the folder does not exist.
    static bool DeleteAll(const wxString& folder);

private:
    wxArrayString* m_dirs;
    wxArrayString* m_files;
};
