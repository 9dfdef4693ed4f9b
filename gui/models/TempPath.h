#pragma once

#include <wx/filename.h>
#include <wx/hashmap.h>
#include <wx/string.h>

class CProgramFile;
class CSampleInfo;

// One object of the temporary cache of programs and loops: a unique name in
// this run's cache folder, from which its program file (.vtp) and WAV file
// (.wav) are derived. The cache lives in a private per-user vendor folder
// (mode 0700) whose "tmp" holds each run's "zant_" folder, beside "log" and
// "bin".
class TempPath {
public:
    static int Key(int program);
    static int Key(int program, int loop);
    static int Key(const CProgramFile& program);
    static int Key(const CSampleInfo& loop);

    // Gives this object its unique name, making the run's cache folder first
    // when there is none; an object keeps the name it has.
    void Create();
    wxString GetXMLPath();
    wxString GetWAVPath();
    bool XMLFileExists();
    bool WAVFileExists();
    void Delete();

    // The vendor folder: the user's cache folder and the vendor name.
    static wxString GetVendorDir();
    // This run's cache folder, made when needed.
    static wxString GetTempPathDir();
    // A folder beside "tmp" in the vendor folder ("log", "bin"), made when
    // needed.
    static wxString CreateDir(const wxString& name);
    // Empties the vendor folder's "tmp" and forgets this run's cache folder.
    static void DeleteAll();

private:
    static wxString MakePrivateDir(const wxString& path);
    static void CreateRunDir();
    wxString PathWithExtension(const wxString& ext);

    wxFileName m_name;

    static wxFileName tmp_dir;
};

WX_DECLARE_HASH_MAP(int, TempPath, wxIntegerHash, wxIntegerEqual, TempPathHash);
WX_DECLARE_STRING_HASH_MAP(TempPathHash, TempPaths);
