/*
 * Answers path questions with lstat, so a link is seen as a link and never followed. A resolver
 * normalises a path and then canonicalises the part of it that exists. The helpers strip trailing
 * separators first, because lstat on "link/" would follow the link.
 */
#include "PathChecks.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include <wx/filefn.h>
#include <wx/filename.h>

namespace fs = std::filesystem;

namespace {

wxString WithoutTrailingSeparator(wxString path)
{
    // A lone "/" is kept so that the root stays a path.
    while (path.length() > 1 && path.Last() == wxFILE_SEP_PATH)
        path.RemoveLast();
    return path;
}

bool LookAt(const wxString& path, struct stat& st)
{
    const wxString bare = WithoutTrailingSeparator(path);
    return !bare.empty() && lstat(bare.fn_str(), &st) == 0;
}

}  // namespace

wxString PathChecks::Resolved(const wxString& path)
{
    if (path.empty())
        return path;
    // A bare "~" would be taken for a file name, which is never expanded.
    const wxString bare = WithoutTrailingSeparator(path);
    wxFileName name = bare == "~" ? wxFileName::DirName(bare) : wxFileName(bare);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    const std::string full(name.GetFullPath().fn_str());
    std::error_code error;
    // weakly_canonical resolves the existing prefix through its links and keeps the rest as
    // written. On an error, the normalised path is used unchanged.
    const fs::path real = fs::weakly_canonical(fs::path(full), error);
    const wxString resolved =
        error ? wxString(full.c_str(), *wxConvFileName) : wxString(real.native().c_str(), *wxConvFileName);
    return WithoutTrailingSeparator(resolved);
}

bool PathChecks::SameFolder(const wxString& a, const wxString& b)
{
    return !a.empty() && !b.empty() && Resolved(a) == Resolved(b);
}

bool PathChecks::Exists(const wxString& path)
{
    struct stat st;
    return LookAt(path, st);
}

bool PathChecks::IsLink(const wxString& path)
{
    struct stat st;
    return LookAt(path, st) && S_ISLNK(st.st_mode);
}

bool PathChecks::IsFolderDirectlyIn(const wxString& folder, const wxString& parent)
{
    struct stat st;
    if (!LookAt(folder, st) || !S_ISDIR(st.st_mode))
        return false;
    const wxFileName name(WithoutTrailingSeparator(folder));
    const wxString last = name.GetFullName();
    if (last.empty() || last == "." || last == "..")
        return false;
    // The containing folder is compared after both paths are resolved. For example, "/a/../b/x"
    // counts as directly in "/b".
    return SameFolder(name.GetPath(wxPATH_GET_VOLUME), parent);
}

bool PathChecks::CopyReplacing(const wxString& source, const wxString& target)
{
    // Removing a link first makes wxCopyFile write a new file instead of writing through the link.
    // If the removal fails, no copy is made.
    if (IsLink(target) && !wxRemoveFile(target))
        return false;
    return wxCopyFile(source, target, true);
}
