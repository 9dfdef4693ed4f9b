/*
 * Tests TempPath's keys, the per-user cache tree with its 0700 folders, the per-object file names
 * inside a per-run folder, and DeleteAll. It then tests how wxDirTraverserAll lists and empties
 * folders without following links. The TempPath fixture calls DeleteAll before and after each
 * test, so no test sees another test's run folder. The traverser tests work in their own tree
 * under the cache home.
 */
#include "TempPath.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "CProgramFile.h"
#include "wxDirTraverserAll.h"

namespace {

// Returns the permission bits of path, set-id and sticky bits included, or -1 when the path cannot
// be read; lstat reports a link itself, not its target.
int ModeOf(const wxString& path)
{
    struct stat st;
    if (lstat(path.fn_str(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

void Touch(const wxString& path)
{
    // The temporary wxFFile closes when the statement ends, so the one-byte file is complete on
    // disk before the next line checks it.
    wxFFile(path, "wb").Write(wxString("x"));
}

wxString CacheHome()
{
    wxString dir;
    wxGetEnv("XDG_CACHE_HOME", &dir);
    return dir;
}

class TempPathTest : public testing::Test {
protected:
    void SetUp() override { TempPath::DeleteAll(); }
    void TearDown() override { TempPath::DeleteAll(); }
};

TEST(TempPathKeyTest, ProgramAndLoopKeysNeverCollide)
{
    // The expected values fit program + 1 for a program and (program + 1) + 256 × (loop + 1) for a
    // loop. Key(98, 5) is 99 + 256 × 6 = 1635 = 0x663, and Key(0, 0) is 257, above the highest
    // program key, 99.
    EXPECT_EQ(TempPath::Key(0), 1);
    EXPECT_EQ(TempPath::Key(98), 99);
    EXPECT_EQ(TempPath::Key(0, 0), 0x101);
    EXPECT_EQ(TempPath::Key(98, 5), 0x663);
    EXPECT_EQ(TempPath::Key(10, 2), 0x30B);

    CProgramFile program(41);
    // A program object, and the info of one of its loops, give the same keys as the plain numbers:
    // 41 yields 42, like Key(41).
    EXPECT_EQ(TempPath::Key(program), 42);
    EXPECT_EQ(TempPath::Key(program.GetSampleFile(3).m_cInfo), TempPath::Key(41, 3));

    for (int p = 0; p <= 98; ++p) {
        for (int n = 0; n < 6; ++n)
            ASSERT_GT(TempPath::Key(p, n), TempPath::Key(98)) << p << " " << n;
    }
}

TEST_F(TempPathTest, CacheLivesInAPrivateFolderOfTheUser)
{
    const wxString vendor = CacheHome() + "/ZantSound";
    EXPECT_EQ(TempPath::GetVendorDir(), vendor);
    const wxString run = TempPath::GetTempPathDir();
    EXPECT_EQ(wxFileName(run).GetPath(), vendor + "/tmp");
    EXPECT_TRUE(wxFileName(run).GetFullName().StartsWith("zant_"));
    EXPECT_TRUE(wxDirExists(run));
    // Each of the three folders must be 0700, so only the owning user can list or open the scratch
    // files.
    for (const wxString& dir : {vendor, vendor + "/tmp", run})
        EXPECT_EQ(ModeOf(dir), 0700) << dir;
}

TEST_F(TempPathTest, AnOpenVendorFolderIsClosed)
{
    const wxString vendor = TempPath::GetVendorDir();
    wxFileName::Mkdir(vendor, 0755, wxPATH_MKDIR_FULL);
    // chmod sets 0755 even where the umask made Mkdir create a narrower folder, or where the
    // folder already existed, so Create always has an open folder to close.
    chmod(vendor.fn_str(), 0755);
    TempPath path;
    path.Create();
    EXPECT_EQ(ModeOf(vendor), 0700);
}

TEST_F(TempPathTest, EachObjectHasItsOwnNameInTheRunFolder)
{
    TempPath first;
    TempPath second;
    const wxString xml = first.GetXMLPath();
    const wxString wav = first.GetWAVPath();
    EXPECT_NE(xml, second.GetXMLPath());
    EXPECT_EQ(wxFileName(xml).GetPath(), TempPath::GetTempPathDir());
    EXPECT_EQ(wxFileName(second.GetWAVPath()).GetPath(), TempPath::GetTempPathDir());
    EXPECT_EQ(wxFileName(xml).GetExt(), "vtp");
    EXPECT_EQ(wxFileName(wav).GetExt(), "wav");
    // The XML and WAV paths of one object differ only in their extension.
    EXPECT_EQ(xml.BeforeLast('.'), wav.BeforeLast('.'));
    EXPECT_EQ(first.GetXMLPath(), xml);

    EXPECT_FALSE(first.XMLFileExists());
    EXPECT_FALSE(first.WAVFileExists());
    Touch(xml);
    Touch(wav);
    EXPECT_TRUE(first.XMLFileExists());
    EXPECT_TRUE(first.WAVFileExists());
    EXPECT_FALSE(second.XMLFileExists());
    first.Delete();
    EXPECT_FALSE(first.XMLFileExists());
    EXPECT_FALSE(first.WAVFileExists());
}

TEST_F(TempPathTest, TheRunFolderStaysUntilDeleteAll)
{
    const wxString run = TempPath::GetTempPathDir();
    EXPECT_EQ(TempPath::GetTempPathDir(), run);
    EXPECT_FALSE(run.EndsWith("/"));
    TempPath::DeleteAll();
    EXPECT_FALSE(wxDirExists(run));
    const wxString next = TempPath::GetTempPathDir();
    EXPECT_NE(next, run);
    EXPECT_TRUE(wxDirExists(next));
}

TEST_F(TempPathTest, ARemovedRunFolderIsMadeAgain)
{
    const wxString run = TempPath::GetTempPathDir();
    // The run folder is removed from outside TempPath, so the path TempPath holds names a folder
    // that no longer exists.
    ASSERT_TRUE(wxFileName::Rmdir(run, wxPATH_RMDIR_RECURSIVE));
    // A new object can keep its files again.
    TempPath path;
    const wxString xml = path.GetXMLPath();
    ASSERT_FALSE(xml.empty());
    EXPECT_TRUE(wxDirExists(wxFileName(xml).GetPath()));
    Touch(xml);
    EXPECT_TRUE(path.XMLFileExists());
    EXPECT_TRUE(wxDirExists(TempPath::GetTempPathDir()));
    EXPECT_EQ(ModeOf(TempPath::GetTempPathDir()), 0700);
}

TEST_F(TempPathTest, LogAndBinLieBesideTheCacheAndSurviveIt)
{
    const wxString vendor = TempPath::GetVendorDir();
    const wxString bin = TempPath::CreateDir("bin");
    EXPECT_EQ(bin, vendor + "/bin");
    EXPECT_TRUE(wxDirExists(bin));
    EXPECT_EQ(ModeOf(bin), 0700);
    TempPath::GetTempPathDir();
    EXPECT_EQ(TempPath::CreateDir("bin"), bin);
    const wxString log = TempPath::CreateDir("log");
    Touch(log + "/app.log");
    // The log file and the bin folder sit beside tmp, not inside it, and must outlast DeleteAll.
    TempPath::DeleteAll();
    EXPECT_TRUE(wxFileExists(log + "/app.log"));
    EXPECT_TRUE(wxDirExists(bin));
}

TEST_F(TempPathTest, DeleteAllEmptiesTheCacheOfEveryRun)
{
    // Left by a run that did not end cleanly; this run made no folder yet.
    const wxString tmp = TempPath::GetVendorDir() + "/tmp";
    // Builds a leftover run folder with a nested folder and a hidden file, so DeleteAll must
    // remove deep and dot-named entries too.
    ASSERT_TRUE(wxFileName::Mkdir(tmp + "/zant_old/deeper", 0700, wxPATH_MKDIR_FULL));
    Touch(tmp + "/zant_old/abc.vtp");
    Touch(tmp + "/zant_old/deeper/.hidden");
    TempPath::DeleteAll();
    EXPECT_TRUE(wxDirExists(tmp));
    EXPECT_FALSE(wxDirExists(tmp + "/zant_old"));

    TempPath path;
    EXPECT_TRUE(wxFileName(path.GetXMLPath()).GetPath().StartsWith(tmp + "/zant_"));
    EXPECT_TRUE(wxDirExists(TempPath::GetTempPathDir()));
}

// A scratch folder outside the cache for the traverser's tests.
class DirTraverserAllTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Two sibling trees: victim is what DeleteAll is pointed at; outside holds the targets of
        // links placed in victim, and those targets must survive.
        root = CacheHome() + "/traverse";
        ASSERT_TRUE(wxFileName::Mkdir(root + "/victim/a/b", 0755, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(wxFileName::Mkdir(root + "/outside/keep", 0755, wxPATH_MKDIR_FULL));
        Touch(root + "/outside/keep/precious");
        Touch(root + "/outside/file");
    }
    void TearDown() override
    {
        // Undoes the immutable flag and the read-only mode that one test may set, so the recursive
        // Rmdir can remove the tree; chattr's error is discarded when the flag was never set.
        std::system(("chattr -i '" + root + "/victim/stuck' 2>/dev/null").utf8_str());
        chmod((root + "/victim/locked").fn_str(), 0755);
        wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    }

    // Passing one array for both folders and files collects every entry left under victim;
    // wxDIR_NO_FOLLOW keeps a surviving link from adding its target's tree.
    wxArrayString Remaining()
    {
        wxArrayString all;
        wxDirTraverserAll collect(&all, &all);
        wxDir(root + "/victim").Traverse(collect, "", wxDIR_DEFAULT | wxDIR_NO_FOLLOW);
        return all;
    }

    wxString root;
};

TEST_F(DirTraverserAllTest, CollectsFilesAndFolders)
{
    Touch(root + "/victim/a/one");
    Touch(root + "/victim/a/b/.two");
    wxArrayString dirs;
    wxArrayString files;
    wxDirTraverserAll both(&dirs, &files);
    wxDir(root + "/victim").Traverse(both, "", wxDIR_DEFAULT);
    EXPECT_EQ(dirs.size(), 2u);
    EXPECT_EQ(files.size(), 2u);

    wxArrayString onlyFiles;
    wxDirTraverserAll filesOnly(nullptr, &onlyFiles);
    wxDir(root + "/victim").Traverse(filesOnly, "", wxDIR_DEFAULT);
    EXPECT_EQ(onlyFiles.size(), 2u);
}

TEST_F(DirTraverserAllTest, DeletesEverythingBelowButTheFolder)
{
    Touch(root + "/victim/top");
    Touch(root + "/victim/a/.hidden");
    Touch(root + "/victim/a/b/deep");
    EXPECT_TRUE(wxDirTraverserAll::DeleteAll(root + "/victim"));
    EXPECT_TRUE(wxDirExists(root + "/victim"));
    EXPECT_TRUE(Remaining().empty());
    EXPECT_TRUE(wxDirTraverserAll::DeleteAll(root + "/missing"));
}

TEST_F(DirTraverserAllTest, RemovesLinksWithoutFollowingThem)
{
    // A link to a folder, a link to a file and a link to nothing: each must go as a link and leave
    // its target alone.
    ASSERT_EQ(symlink((root + "/outside").fn_str(), (root + "/victim/a/to-dir").fn_str()), 0);
    ASSERT_EQ(symlink((root + "/outside/file").fn_str(), (root + "/victim/to-file").fn_str()), 0);
    ASSERT_EQ(symlink((root + "/nowhere").fn_str(), (root + "/victim/dangling").fn_str()), 0);
    EXPECT_TRUE(wxDirTraverserAll::DeleteAll(root + "/victim"));
    EXPECT_TRUE(Remaining().empty());
    EXPECT_FALSE(wxFileName::Exists(root + "/victim/a/to-dir",
                                    wxFILE_EXISTS_NO_FOLLOW | wxFILE_EXISTS_ANY));
    EXPECT_TRUE(wxFileExists(root + "/outside/keep/precious"));
    EXPECT_TRUE(wxFileExists(root + "/outside/file"));
}

TEST_F(DirTraverserAllTest, AFolderArgumentThatIsNotARealFolderIsRefused)
{
    // A playlist whose folder is a link to another folder: deleting the
    // playlist must not empty the folder the link points to.
    ASSERT_EQ(symlink((root + "/outside").fn_str(), (root + "/P-05").fn_str()), 0);
    // Refused as a link, refused with a trailing slash (which would make the path resolve to the
    // target), and refused for a plain file.
    EXPECT_FALSE(wxDirTraverserAll::DeleteAll(root + "/P-05"));
    EXPECT_FALSE(wxDirTraverserAll::DeleteAll(root + "/P-05/"));
    EXPECT_FALSE(wxDirTraverserAll::DeleteAll(root + "/outside/file"));
    EXPECT_TRUE(wxFileExists(root + "/outside/keep/precious"));
    EXPECT_TRUE(wxFileExists(root + "/outside/file"));
    EXPECT_TRUE(wxFileName::Exists(root + "/P-05", wxFILE_EXISTS_NO_FOLLOW | wxFILE_EXISTS_SYMLINK));
}

TEST_F(DirTraverserAllTest, AFileThatStaysMakesItFalseButTheRestGoes)
{
    // chattr stops even root; without it a read-only folder stops others.
    const wxString stuck = root + "/victim/stuck";
    Touch(stuck);
    bool pinned = std::system(("chattr +i '" + stuck + "' 2>/dev/null").utf8_str()) == 0;
    // Without chattr, a non-root user gets a file inside a 0555 folder, which cannot be unlinked;
    // root ignores that mode, so root without chattr skips the test.
    if (!pinned && geteuid() != 0) {
        wxRemoveFile(stuck);
        ASSERT_TRUE(wxFileName::Mkdir(root + "/victim/locked"));
        Touch(root + "/victim/locked/stuck");
        pinned = chmod((root + "/victim/locked").fn_str(), 0555) == 0;
    }
    if (!pinned)
        GTEST_SKIP() << "no way to make a file unremovable here";
    Touch(root + "/victim/a/b/deep");
    Touch(root + "/victim/other");

    // DeleteAll returns false because of the stuck file but still removes every other file and the
    // emptied folder a.
    EXPECT_FALSE(wxDirTraverserAll::DeleteAll(root + "/victim"));
    EXPECT_FALSE(wxFileExists(root + "/victim/a/b/deep"));
    EXPECT_FALSE(wxFileExists(root + "/victim/other"));
    EXPECT_FALSE(wxDirExists(root + "/victim/a"));
}

}  // namespace
