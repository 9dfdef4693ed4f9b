#pragma once

#include <wx/string.h>

// Questions about where a path really leads, asked before files are
// compared, replaced or deleted: two spellings of one folder (dots, a
// tilde, a symbolic link on the way) are the same folder, and nothing is
// written or removed through a link that stands where a file or folder is
// expected.
class PathChecks {
public:
    // The absolute path with dots, tilde and every link of its existing
    // part resolved; the part that does not exist yet is kept as written.
    // No trailing separator.
    static wxString Resolved(const wxString& path);
    static bool SameFolder(const wxString& a, const wxString& b);
    // Something (a file, a folder, a link, even a dangling one) has the name.
    static bool Exists(const wxString& path);
    static bool IsLink(const wxString& path);
    // folder is a real folder (not a link) whose parent is parent.
    static bool IsFolderDirectlyIn(const wxString& folder, const wxString& parent);
    // Copies source to target, overwriting. A link at the target is removed
    // first, so the copy replaces the link instead of the file it points to.
    static bool CopyReplacing(const wxString& source, const wxString& target);
};
