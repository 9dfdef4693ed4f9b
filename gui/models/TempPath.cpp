/*
 * Keeps temporary program and WAV files in one private folder per run under the user's cache
 * folder. Create gives each object a unique base name in that folder, from which the .vtp and .wav
 * paths are derived. The folder itself, tmp_dir, is shared by all objects and made on first need
 * or again after it has gone. Key packs a program and a loop into one int for the hash maps.
 */
#include "TempPath.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/stdpaths.h>

#include "AppNames.h"
#include "CProgramFile.h"
#include "CSampleInfo.h"
#include "wxDirTraverserAll.h"

wxFileName TempPath::tmp_dir;

int TempPath::Key(int program)
{
    // Example: program 4 has key 5.
    return program + 1;
}

int TempPath::Key(int program, int loop)
{
    // Example: program 4, loop 2 gives (3 << 8) | 5 = 773. Because loop + 1 is at least 1, a loop
    // key never equals a program key.
    return ((loop + 1) << 8) | (program + 1);
}

int TempPath::Key(const CProgramFile& program)
{
    return Key(program.m_nProgramNumber);
}

int TempPath::Key(const CSampleInfo& loop)
{
    return Key(loop.m_wProgram, loop.m_wID);
}

wxString TempPath::GetVendorDir()
{
    const wxString vendor = AppNames::Vendor();
    const wxString cache = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Cache);
    wxFileName dir = wxFileName::DirName(cache);
    dir.AppendDir(vendor);
    return dir.GetPath();
}

wxString TempPath::MakePrivateDir(const wxString& path)
{
    wxFileName::Mkdir(path, 0700, wxPATH_MKDIR_FULL);
    // A folder left by an older run with wider permissions is closed too,
    // as long as it is a real folder of this user.
    struct stat st;
    // lstat does not follow a link, so a symbolic link or another user's folder is left untouched.
    if (lstat(path.fn_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_mode & 077) != 0)
        chmod(path.fn_str(), 0700);
    return path;
}

void TempPath::CreateRunDir()
{
    const wxString vendor = MakePrivateDir(GetVendorDir());
    const wxString root = MakePrivateDir(vendor + wxFILE_SEP_PATH + "tmp");
    // mkdtemp makes the folder under a fresh name in one step, mode 0700.
    wxCharBuffer pattern = wxString(root + wxFILE_SEP_PATH + "zant_XXXXXX").fn_str();
    // mkdtemp rewrites the pattern in place; when it fails, tmp_dir stays as it was.
    if (pattern.data() && mkdtemp(pattern.data()))
        tmp_dir = wxFileName::DirName(wxString(pattern.data(), wxConvFile));
}

void TempPath::Create()
{
    // An object that already has a name keeps it.
    if (m_name.IsOk())
        return;
    // Something (a cleaner of temporary files, the user) may have removed
    // the run's folder; a new one is made rather than failing every save.
    if (!tmp_dir.IsOk() || !tmp_dir.DirExists())
        CreateRunDir();
    if (!tmp_dir.IsOk())
        return;
    const wxString file = wxFileName::CreateTempFileName(tmp_dir.GetPathWithSep());
    if (file.empty())
        return;
    // Only the unique name is wanted: the empty file is removed, and the extensions are added
    // later.
    wxRemoveFile(file);
    m_name = wxFileName(file);
}

wxString TempPath::PathWithExtension(const wxString& ext)
{
    Create();
    if (!m_name.IsOk())
        return wxString();
    wxFileName path(m_name);
    path.SetExt(ext);
    return path.GetFullPath();
}

wxString TempPath::GetXMLPath()
{
    return PathWithExtension("vtp");
}

wxString TempPath::GetWAVPath()
{
    return PathWithExtension("wav");
}

bool TempPath::XMLFileExists()
{
    const wxString path = GetXMLPath();
    return !path.empty() && wxFileExists(path);
}

bool TempPath::WAVFileExists()
{
    const wxString path = GetWAVPath();
    return !path.empty() && wxFileExists(path);
}

void TempPath::Delete()
{
    const wxString xml = GetXMLPath();
    const wxString wav = GetWAVPath();
    if (!xml.empty() && wxFileExists(xml))
        wxRemoveFile(xml);
    if (!wav.empty() && wxFileExists(wav))
        wxRemoveFile(wav);
}

wxString TempPath::GetTempPathDir()
{
    // The throwaway object only forces the run's folder into existence.
    TempPath throwaway;
    throwaway.Create();
    return tmp_dir.IsOk() ? tmp_dir.GetPath() : wxString();
}

wxString TempPath::CreateDir(const wxString& name)
{
    return MakePrivateDir(MakePrivateDir(GetVendorDir()) + wxFILE_SEP_PATH + name);
}

void TempPath::DeleteAll()
{
    wxDirTraverserAll::DeleteAll(GetVendorDir() + wxFILE_SEP_PATH + "tmp");
    // Cleared so the next Create makes a fresh run folder.
    tmp_dir.Clear();
}
