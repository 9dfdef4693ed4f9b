#include "wxDirTraverserAll.h"

#include <cerrno>
#include <sys/stat.h>

#include <wx/filefn.h>
#include <wx/filename.h>

wxDirTraverserAll::wxDirTraverserAll(wxArrayString* dirs, wxArrayString* files)
    : m_dirs(dirs), m_files(files)
{
}

wxDirTraverserAll::~wxDirTraverserAll() = default;

wxDirTraverseResult wxDirTraverserAll::OnFile(const wxString& filename)
{
    if (m_files)
        m_files->push_back(filename);
    return wxDIR_CONTINUE;
}

wxDirTraverseResult wxDirTraverserAll::OnDir(const wxString& dirname)
{
    if (m_dirs)
        m_dirs->push_back(dirname);
    return wxDIR_CONTINUE;
}

bool wxDirTraverserAll::DeleteAll(const wxString& given)
{
    // A trailing separator would make the system look through a link.
    wxString folder = given;
    while (folder.length() > 1 && folder.Last() == wxFILE_SEP_PATH)
        folder.RemoveLast();
    // The folder itself is looked at, not what a link there points to: a
    // playlist folder that is a link to another folder must not get that
    // folder emptied.
    struct stat st;
    if (lstat(folder.fn_str(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return false;
    wxArrayString dirs;
    wxArrayString files;
    wxDirTraverserAll collector(&dirs, &files);
    wxDir dir(folder);
    if (!dir.IsOpened())
        return false;
    dir.Traverse(collector, wxString(),
                 wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN | wxDIR_NO_FOLLOW);

    bool ok = true;
    for (const wxString& file : files)
        ok = wxRemoveFile(file) && ok;
    // A folder is listed before what it holds, so the reverse order removes
    // the deepest first. A link to a folder is removed as the link.
    for (size_t i = dirs.size(); i-- > 0;) {
        const bool isLink =
            wxFileName::Exists(dirs[i], wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW);
        ok = (isLink ? wxRemoveFile(dirs[i]) : wxRmdir(dirs[i])) && ok;
    }
    return ok;
}
