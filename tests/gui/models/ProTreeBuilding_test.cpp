// Building the unit's tree and the arranger over real tree controls and
// real playlist folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/imaglist.h>
#include <wx/stdpaths.h>

#include "ProgramTreeFixture.h"

namespace {

using Labels = std::vector<std::string>;

// Fixture giving each test a scratch folder and a window with a tree control, plus helpers for the
// root, the n-th playlist and an item's image index.
class ProTreeBuilding : public ::testing::Test {
protected:
    wxTreeItemId Root() const { return window.tree->GetRootItem(); }
    // Playlists are the root's direct children, so the n-th playlist is the root's n-th child.
    wxTreeItemId Playlist(size_t n) const { return window.Child(Root(), n); }
    // The expanded image is asked for separately, as programs carry both an open and a closed
    // icon.
    int Image(const wxTreeItemId& item, wxTreeItemIcon which = wxTreeItemIcon_Normal) const
    {
        return window.tree->GetItemImage(item, which);
    }
    static void WriteText(const wxString& path, const std::string& text)
    {
        // Binary mode writes the text byte for byte; the temporary stream is flushed and closed at
        // the end of the statement.
        std::ofstream(std::string(path.fn_str()), std::ios::binary) << text;
    }

    ScratchDir scratch;
    TreeWindow window;
};

TEST_F(ProTreeBuilding, UnitTreeOfEmptyProgramsHoldsOnlyItsPlaylist)
{
    // With no programs, the unit tree is just the root and the unit's playlist, which gets the
    // playlist icon and no children.
    BuildUnitTree(window.tree, {});
    EXPECT_EQ(window.Text(Root()), "Root");
    EXPECT_EQ(window.Labels(Root()), Labels{"Vortel Pro"});
    EXPECT_EQ(window.tree->GetChildrenCount(Playlist(0)), 0u);
    EXPECT_EQ(Image(Playlist(0)), ProTreeUtils::playlist_img);
    // Nothing was made on disk for the unit's playlist.
    EXPECT_FALSE(wxFileName::DirExists("Vortel Pro"));
}

TEST_F(ProTreeBuilding, UnitTreeShowsProgramsInSlotOrderWithTheirNonEmptyLoops)
{
    // Programs arrive as 40 then 3 but must appear sorted, P-04 before P-41; program 3's loops in
    // slots 1 and 3 show as B and D, and unused slots show nothing.
    BuildUnitTree(window.tree, {MakeProgram(40, {{0, "Late"}}), MakeProgram(3, {{1, "Bass"}, {3, "Drums"}})});
    const wxTreeItemId playlist = Playlist(0);
    // The unit's playlist starts expanded.
    EXPECT_TRUE(window.tree->IsExpanded(playlist));
    EXPECT_EQ(window.Labels(playlist), (Labels{"P-04", "P-41"}));
    const wxTreeItemId program = window.Child(playlist, 0);
    EXPECT_EQ(window.Labels(program), (Labels{"B: Bass", "D: Drums"}));
    // Without a cache nothing is grey.
    EXPECT_EQ(Image(program), ProTreeUtils::program_closed_img);
    EXPECT_EQ(Image(program, wxTreeItemIcon_Expanded), ProTreeUtils::program_open_img);
    EXPECT_EQ(Image(window.Child(program, 0)), ProTreeUtils::sample_img);
}

TEST_F(ProTreeBuilding, AddingAProgramAgainRefillsItsItem)
{
    BuildUnitTree(window.tree, {});
    ProTreeUtils cursor(window.tree);
    cursor.Init("Vortel Pro");
    CProgramFile first = MakeProgram(3, {{0, "Old"}});
    CProgramFile second = MakeProgram(3, {{2, "New C"}, {3, "New D"}});
    // Adding a number the playlist already has returns the same item and replaces its loops
    // instead of adding a second P-04.
    const wxTreeItemId a = cursor.AddProgram(first, nullptr);
    const wxTreeItemId b = cursor.AddProgram(second, nullptr);
    EXPECT_EQ(a, b);
    // AddProgram leaves the cursor on the playlist, which lets the loop below chain Init and
    // AddProgram.
    EXPECT_TRUE(cursor.IsPlaylistLink());
    EXPECT_EQ(window.Labels(Playlist(0)), Labels{"P-04"});
    EXPECT_EQ(window.Labels(a), (Labels{"C: New C", "D: New D"}));
    // The program's stored records are replaced as well, not only the labels.
    EXPECT_STREQ(cursor.Init(3).GetProgramFile()->GetSampleFile(2).m_cInfo.m_szLoopName, "New C");

    // Programs stay sorted by number whatever order they come in.
    for (int number : {7, 1, 5}) {
        // Numbers 7, 1 and 5 go in after 3, each into its sorted place: P-02, P-04, P-06, P-08.
        CProgramFile program = MakeProgram(number, {{0, "x"}});
        cursor.Init("Vortel Pro").AddProgram(program, nullptr);
    }
    EXPECT_EQ(window.Labels(Playlist(0)), (Labels{"P-02", "P-04", "P-06", "P-08"}));
}

TEST_F(ProTreeBuilding, ItemsWhoseFilesTheCacheLacksAreGrey)
{
    TempPathHash cache;
    const auto touch = [](const wxString& path) { std::ofstream(std::string(path.fn_str())) << "x"; };
    touch(cache[TempPath::Key(5)].GetXMLPath());     // program 5's file, not loop A's WAV
    touch(cache[TempPath::Key(5, 1)].GetWAVPath());  // loop B's WAV
    // Program 5 has its file and loop B's WAV, and program 8 has neither, so program 8 and loop A
    // are expected grey while the rest are not.
    BuildUnitTree(window.tree, {MakeProgram(5, {{0, "A"}, {1, "B"}}), MakeProgram(8, {{2, "C"}})}, &cache);

    ProTreeUtils cursor(window.tree);
    const wxTreeItemId p5 = cursor.Init(5).GetId();
    EXPECT_EQ(Image(p5), ProTreeUtils::program_closed_img);
    EXPECT_EQ(Image(p5, wxTreeItemIcon_Expanded), ProTreeUtils::program_open_img);
    EXPECT_EQ(Image(cursor.Init(5, 0).GetId()), ProTreeUtils::sample_dis);
    EXPECT_EQ(Image(cursor.Init(5, 1).GetId()), ProTreeUtils::sample_img);
    const wxTreeItemId p8 = cursor.Init(8).GetId();
    // A grey program changes both its closed and its expanded icon.
    EXPECT_EQ(Image(p8), ProTreeUtils::program_closed_dis);
    EXPECT_EQ(Image(p8, wxTreeItemIcon_Expanded), ProTreeUtils::program_open_dis);

    // Once the files are there the items are shown normally again; a
    // playlist has no grey form.
    cursor.Init(8).Enable(true);
    // Enable(true) puts the normal images back.
    EXPECT_EQ(Image(p8), ProTreeUtils::program_closed_img);
    cursor.Init(5, 0).Enable(true);
    EXPECT_EQ(Image(cursor.GetId()), ProTreeUtils::sample_img);
    // Enable(false) on a playlist leaves its icon as it is.
    cursor.Init("Vortel Pro").Enable(false);
    EXPECT_EQ(Image(cursor.GetId()), ProTreeUtils::playlist_img);
}

TEST_F(ProTreeBuilding, GreyImagesAreGreyCopies)
{
    BuildUnitTree(window.tree, {});
    // The image list is a static member of ProTreeUtils, and the control built here must be using
    // that very list.
    wxImageList* list = ProTreeUtils::img_list;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(window.tree->GetImageList(), list);
    // The two arrays pair each normal icon with its grey form at the same index.
    const int normal[] = {ProTreeUtils::program_closed_img, ProTreeUtils::program_open_img, ProTreeUtils::sample_img};
    const int grey[] = {ProTreeUtils::program_closed_dis, ProTreeUtils::program_open_dis, ProTreeUtils::sample_dis};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(grey[i], 0);
        ASSERT_LT(grey[i], list->GetImageCount());
        // Each grey bitmap must match its colour source in size and have equal red, green and blue
        // in every pixel.
        const wxImage colour = list->GetBitmap(normal[i]).ConvertToImage();
        const wxImage image = list->GetBitmap(grey[i]).ConvertToImage();
        ASSERT_EQ(image.GetSize(), colour.GetSize());
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                EXPECT_EQ(image.GetRed(x, y), image.GetGreen(x, y));
                EXPECT_EQ(image.GetGreen(x, y), image.GetBlue(x, y));
            }
        }
    }
    // The icons are 16 by 16 pixels.
    EXPECT_EQ(list->GetBitmap(ProTreeUtils::playlist_img).GetSize(), wxSize(16, 16));
}

TEST_F(ProTreeBuilding, UnnamedPlaylistsTakeTheFirstFreeName)
{
    ProTreeUtils cursor(window.tree);
    // With unnamed and unnamed1 taken, an empty name gets the next free suffix, 2; the folder is
    // made on disk, and the item's link is its full path.
    cursor.AddPlaylist(scratch.Path(), "unnamed");
    cursor.AddPlaylist(scratch.Path(), "unnamed1");
    const wxTreeItemId added = cursor.AddPlaylist(scratch.Path(), "");
    EXPECT_EQ(window.Text(added), "unnamed2");
    EXPECT_TRUE(wxFileName::DirExists(scratch.Path("unnamed2")));
    EXPECT_EQ(cursor.Init(added).GetPlaylistLink(), scratch.Path("unnamed2"));

    // Past the hundredth the count goes on: no two playlists share a folder.
    for (int i = 2; i <= 99; ++i)
        cursor.AddPlaylist(scratch.Path(), wxString::Format("unnamed%d", i));
    // With unnamed through unnamed99 all taken, the suffix goes on to three digits.
    EXPECT_EQ(window.Text(cursor.AddPlaylist(scratch.Path(), "")), "unnamed100");

    // A name given is used as it is, an existing folder included; a name
    // that would reach outside the playlist root stays inside it.
    EXPECT_EQ(window.Text(cursor.AddPlaylist(scratch.Path(), "unnamed")), "unnamed");
    // A name with a parent step keeps its folder directly in the root: the link's directory is the
    // root itself, and nothing is made above it.
    const wxTreeItemId escaped = cursor.AddPlaylist(scratch.Path(), "../escaped");
    EXPECT_EQ(wxFileName(cursor.Init(escaped).GetPlaylistLink()).GetPath(), scratch.Path());
    EXPECT_FALSE(wxFileName::DirExists(scratch.Path("../escaped")));
}

TEST_F(ProTreeBuilding, ArrangerListsTheDirectSubFoldersAndTheirProgramFiles)
{
    // Two playlists, given in reverse order on purpose.
    scratch.MakeDir("B list/deeper");
    // A folder named like a program's loop folder is not itself taken for a program.
    scratch.MakeDir("B list/P-08");
    scratch.MakeDir("A list");
    // Hidden folders are skipped.
    scratch.MakeDir(".hidden");
    // Files need not be named after their number: first.vtp holds program 7 and second.vtp program
    // 0, shown as P-08 and P-01.
    WriteProgramFile(scratch.Path("B list/first.vtp"), 7, {{0, "Seventh"}});
    WriteProgramFile(scratch.Path("B list/second.vtp"), 0, {{1, "Zeroth"}});
    // One level down is not searched.
    WriteProgramFile(scratch.Path("B list/deeper/P-03.vtp"), 2, {{0, "Too deep"}});
    WriteProgramFile(scratch.Path(".hidden/P-01.vtp"), 0, {{0, "Hidden"}});
    WriteProgramFile(scratch.Path("A list/P-06.vtp"), 5, {{0, "Listed first"}});
    // Two files in one playlist hold program 5, and only one item may stand for it.
    WriteProgramFile(scratch.Path("A list/dup.vtp"), 5, {{2, "Listed last"}});
    // A hidden file is skipped even when it holds a valid program.
    WriteProgramFile(scratch.Path("A list/.P-10.vtp"), 9, {{0, "Hidden file"}});
    // Files directly in the root belong to no playlist.
    WriteProgramFile(scratch.Path("outside.vtp"), 4, {{0, "Not in a playlist"}});
    {
        // A program with no loops is saved to a file, and it is expected not to be listed among B
        // list's programs.
        EmptyProgramFile empty(11);
        ASSERT_TRUE(ZantWAVSaveProgramXML(empty, scratch.Path("B list/empty.vtp").fn_str()));
    }
    // A file with another extension is ignored.
    WriteText(scratch.Path("B list/loop.wav"), "RIFF....WAVEfmt ");
    WriteText(scratch.Path("notes.txt"), "a stray file in the root");
    // One symbolic link points to a playlist folder and another to a program file outside the
    // playlist; neither is expected in the tree.
    ASSERT_EQ(symlink(std::string(scratch.Path("A list").fn_str()).c_str(),
                      std::string(scratch.Path("linked list").fn_str()).c_str()), 0);
    ASSERT_EQ(symlink(std::string(scratch.Path("outside.vtp").fn_str()).c_str(),
                      std::string(scratch.Path("B list/linked.vtp").fn_str()).c_str()), 0);
    // A pipe would block a reader for ever.
    ASSERT_EQ(mkfifo(std::string(scratch.Path("B list/pipe.vtp").fn_str()).c_str(), 0600), 0);

    ProTreeUtils cursor(window.tree);
    // UpdateTree rebuilds the tree from the root's direct subfolders, sorted by name.
    cursor.UpdateTree(wxFileName::DirName(scratch.Path()));

    EXPECT_EQ(window.Labels(Root()), (Labels{"A list", "B list"}));
    // P-06.vtp and dup.vtp both hold program 5: the file named after the
    // number is shown.
    EXPECT_EQ(window.Labels(Playlist(0)), Labels{"P-06"});
    EXPECT_EQ(window.Labels(window.Child(Playlist(0), 0)), Labels{"A: Listed first"});
    EXPECT_EQ(window.Labels(Playlist(1)), (Labels{"P-01", "P-08"}));
    EXPECT_EQ(window.Labels(window.Child(Playlist(1), 1)), Labels{"A: Seventh"});
    // Playlist folders come in expanded.
    EXPECT_TRUE(window.tree->IsExpanded(Playlist(1)));
    // A program's file is the one it was read from.
    EXPECT_EQ(cursor.Init(scratch.Path("B list"), 7).GetProgramXMLPath(), scratch.Path("B list/first.vtp"));

    // The records are those a full load gives, without sample data.
    CProgramFile full;
    // A full load reads sample data, which is freed after the comparison.
    ASSERT_TRUE(ZantWAVLoadProgramXML(scratch.Path("B list/first.vtp").fn_str(), full));
    const CProgramFile& shown = *cursor.Init(scratch.Path("B list"), 7).GetProgramFile();
    // Every one of the NUM_LOOPS slots is compared, empty ones included, with the names compared
    // over their whole buffer.
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        const CSampleInfo& a = shown.GetSampleFile(n).m_cInfo;
        const CSampleInfo& b = full.GetSampleFile(n).m_cInfo;
        EXPECT_EQ(std::memcmp(a.m_szLoopName, b.m_szLoopName, sizeof a.m_szLoopName), 0);
        EXPECT_EQ(a.m_dwBufferLength, b.m_dwBufferLength);
        EXPECT_EQ(a.m_dwSampleLength, b.m_dwSampleLength);
        EXPECT_EQ(a.m_wNumBeatQuarters, b.m_wNumBeatQuarters);
        EXPECT_EQ(shown.GetSampleFile(n).m_pSampleData, nullptr);
    }
    CSampleMemoryAllocator::FreeSampleData(full);
}

TEST_F(ProTreeBuilding, AProgramKnowsTheFileItWasReadFrom)
{
    // backup.vtp holds program 4 (P-05); LOAD, duplicate, renumber, delete
    // and the loop settings must act on that file, not on a P-05.vtp.
    scratch.MakeDir("Set");
    // The file name backup.vtp does not match the P-05 that the program shows.
    WriteProgramFile(scratch.Path("Set/backup.vtp"), 4, {{0, "Kick"}, {1, "Bass"}});
    ProTreeUtils cursor(window.tree);
    wxArrayString problems;
    // A problems list is passed, and a clean folder must leave it empty.
    cursor.UpdateTree(wxFileName::DirName(scratch.Path()), &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(window.Labels(Playlist(0)), Labels{"P-05"});
    cursor.Init(scratch.Path("Set"), 4);
    EXPECT_EQ(cursor.GetProgramXMLPath(), scratch.Path("Set/backup.vtp"));
    // A cursor on a loop reports its program's file as well.
    EXPECT_EQ(cursor.Init(scratch.Path("Set"), 4, 1).GetProgramXMLPath(), scratch.Path("Set/backup.vtp"));
    // Loops live in the program's P-NN folder whatever its file is called.
    EXPECT_EQ(cursor.GetSampleWAVPath(), scratch.Path("Set/P-05/Bass.wav"));

    // Re-filled from another file, the item takes that file; a program
    // added without a file (about to be written) gets its P-NN.vtp.
    CProgramFile again = MakeProgram(4, {{2, "Pad"}});
    // AddProgram's third argument names the file that the program came from.
    cursor.Init(scratch.Path("Set")).AddProgram(again, nullptr, scratch.Path("Set/other.vtp"));
    EXPECT_EQ(cursor.Init(scratch.Path("Set"), 4).GetProgramXMLPath(), scratch.Path("Set/other.vtp"));
    CProgramFile fresh = MakeProgram(6, {{0, "New"}});
    // Without a file name, the path is built from the number.
    cursor.Init(scratch.Path("Set")).AddProgram(fresh, nullptr);
    EXPECT_EQ(cursor.Init(scratch.Path("Set"), 6).GetProgramXMLPath(), scratch.Path("Set/P-07.vtp"));
    // The unit's programs have no file of their own.
    BuildUnitTree(window.tree, {MakeProgram(4, {{0, "Kick"}})});
    // The unit's programs get a path built from the unit's playlist name and the number, not one
    // under a folder on disk.
    EXPECT_EQ(cursor.Init(4).GetProgramXMLPath(), "Vortel Pro/P-05.vtp");
}

TEST_F(ProTreeBuilding, OneFilePerProgramNumberIsShownAndTheOthersAreReported)
{
    scratch.MakeDir("Set");
    // Listed before P-05.vtp, yet the file named after the number wins.
    WriteProgramFile(scratch.Path("Set/A backup.vtp"), 4, {{0, "From the backup"}});
    WriteProgramFile(scratch.Path("Set/P-05.vtp"), 4, {{0, "Own file"}});
    // Neither named after 9: the first listed is shown.
    WriteProgramFile(scratch.Path("Set/x1.vtp"), 9, {{0, "First"}});
    WriteProgramFile(scratch.Path("Set/x2.vtp"), 9, {{0, "Second"}});
    ProTreeUtils cursor(window.tree);
    wxArrayString problems;
    cursor.UpdateTree(wxFileName::DirName(scratch.Path()), &problems);

    EXPECT_EQ(window.Labels(Playlist(0)), (Labels{"P-05", "P-10"}));
    EXPECT_EQ(window.Labels(window.Child(Playlist(0), 0)), Labels{"A: Own file"});
    EXPECT_EQ(window.Labels(window.Child(Playlist(0), 1)), Labels{"A: First"});
    EXPECT_EQ(cursor.Init(scratch.Path("Set"), 4).GetProgramXMLPath(), scratch.Path("Set/P-05.vtp"));
    EXPECT_EQ(cursor.Init(scratch.Path("Set"), 9).GetProgramXMLPath(), scratch.Path("Set/x1.vtp"));
    // Each file passed over gives one problem line, naming that file, the number it holds and the
    // file that is kept.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], scratch.Path("Set/A backup.vtp") + " holds P-05, which " + scratch.Path("Set/P-05.vtp") +
                               " holds too; only " + scratch.Path("Set/P-05.vtp") + " is shown");
    EXPECT_TRUE(problems[1].StartsWith(scratch.Path("Set/x2.vtp") + " holds P-10")) << problems[1];

    // Without a list to report to, the tree is the same.
    cursor.UpdateTree(wxFileName::DirName(scratch.Path()));
    EXPECT_EQ(window.Labels(Playlist(0)), (Labels{"P-05", "P-10"}));
}

TEST_F(ProTreeBuilding, AProgramNumberTheUnitCannotHaveIsRefusedForThatFile)
{
    scratch.MakeDir("Set");
    // P-03.vtp holds program 2, inside the range 0 to 98 that the unit accepts.
    WriteProgramFile(scratch.Path("Set/P-03.vtp"), 2, {{0, "Fine"}});
    // The library no longer writes such files, so they are made by hand
    // from a good one.
    WriteProgramFileNumbered(scratch.Path("Set/P-100.vtp"), 99, {{0, "Too high"}});
    WriteProgramFileNumbered(scratch.Path("Set/odd.vtp"), 1000, {{0, "Far too high"}});
    ProTreeUtils cursor(window.tree);
    wxArrayString problems;
    // Files with numbers past 98 are left out of the tree and reported in name order, each with
    // the reader's error text.
    cursor.UpdateTree(wxFileName::DirName(scratch.Path()), &problems);
    EXPECT_EQ(window.Labels(Playlist(0)), Labels{"P-03"});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], scratch.Path("Set/P-100.vtp") +
                               " cannot be read (Error: program number 99 is not 0 to 98); the file is not shown");
    EXPECT_TRUE(problems[1].StartsWith(scratch.Path("Set/odd.vtp") + " cannot be read (Error: program number 1000"))
        << problems[1];
}

TEST_F(ProTreeBuilding, AFileLeftByACrashedSaveIsNotAProgram)
{
    // What an interrupted save leaves: a complete program under the
    // hidden name it was being written to.
    scratch.MakeDir("Set");
    // The hidden prefix and the .part suffix keep this file out of the tree, even though its
    // content is a complete program.
    WriteProgramFile(scratch.Path("Set/.P-05.vtp.4242-0.part"), 4, {{0, "Half written"}});
    ProTreeUtils cursor(window.tree);
    cursor.UpdateTree(wxFileName::DirName(scratch.Path()));
    EXPECT_EQ(window.Labels(Root()), Labels{"Set"});
    EXPECT_EQ(window.tree->GetChildrenCount(Playlist(0)), 0u);
}

TEST_F(ProTreeBuilding, TheRootMayBeGivenInFileForm)
{
    scratch.MakeDir("lists/Set");
    WriteProgramFile(scratch.Path("lists/Set/P-03.vtp"), 2, {{0, "x"}});
    // The root is tried as a directory name, as a file name with no slash, and with a trailing
    // slash; all three must list the same folder.
    for (const wxFileName& root : {wxFileName::DirName(scratch.Path("lists")), wxFileName(scratch.Path("lists")),
                                   wxFileName(scratch.Path("lists/"))}) {
        SCOPED_TRACE(root.GetFullPath().utf8_str());
        // A fresh cursor is made for each form over the same control, since UpdateTree rebuilds
        // the tree every time.
        ProTreeUtils cursor(window.tree);
        cursor.UpdateTree(root);
        EXPECT_EQ(window.Labels(Root()), Labels{"Set"});
        EXPECT_EQ(cursor.Init(Playlist(0)).GetPlaylistLink(), scratch.Path("lists/Set"));
    }
}

TEST_F(ProTreeBuilding, APlaylistWithoutAParentFolderIsRefused)
{
    ProTreeUtils cursor(window.tree);
    const wxString cwd = wxGetCwd();
    // The working directory moves to the scratch folder, so anything made under a relative name
    // would land where the check below looks.
    ASSERT_TRUE(wxSetWorkingDirectory(scratch.Path()));
    for (const char* name : {"Live", ""}) {
        SCOPED_TRACE(name);
        // An empty parent is refused whether a name is given or left to be chosen.
        EXPECT_FALSE(cursor.AddPlaylist(wxString(), name).IsOk());
    }
    wxSetWorkingDirectory(cwd);
    EXPECT_FALSE(Root().IsOk() && window.tree->GetChildrenCount(Root()) > 0);
    wxArrayString made;
    // Nothing at all, hidden entries included, may have been made in the scratch folder.
    EXPECT_EQ(wxDir::GetAllFiles(scratch.Path(), &made, "", wxDIR_DIRS | wxDIR_FILES | wxDIR_HIDDEN), 0u);
    EXPECT_FALSE(wxDirExists(scratch.Path("Live")));
    EXPECT_FALSE(wxDirExists(scratch.Path("unnamed")));
    // The unit's playlist needs none.
    EXPECT_TRUE(cursor.AddPlaylist(wxString(), "Vortel Pro").IsOk());
}

TEST_F(ProTreeBuilding, LookingUpTheCacheAddsNoEntries)
{
    TempPathHash cache;
    // Building the unit tree consults the cache for its programs and loops; with an empty cache,
    // those items come out grey.
    BuildUnitTree(window.tree, {MakeProgram(5, {{0, "A"}, {1, "B"}}), MakeProgram(8, {{2, "C"}})}, &cache);
    // The lookups must leave the cache empty: they find nothing and insert nothing.
    EXPECT_TRUE(cache.empty());
    ProTreeUtils cursor(window.tree);
    EXPECT_EQ(Image(cursor.Init(5).GetId()), ProTreeUtils::program_closed_dis);
    EXPECT_EQ(Image(cursor.Init(8, 2).GetId()), ProTreeUtils::sample_dis);
}

TEST_F(ProTreeBuilding, AFolderNamedLikeTheUnitIsAPlaylistFolder)
{
    // A folder on disk with the unit's playlist name is an ordinary playlist, and its link is the
    // full path rather than the bare name.
    scratch.MakeDir("Vortel Pro");
    WriteProgramFile(scratch.Path("Vortel Pro/P-03.vtp"), 2, {{0, "Backed up"}});
    ProTreeUtils cursor(window.tree);
    cursor.UpdateTree(wxFileName::DirName(scratch.Path()));
    EXPECT_EQ(window.Labels(Root()), Labels{"Vortel Pro"});
    EXPECT_EQ(cursor.Init(Playlist(0)).GetPlaylistLink(), scratch.Path("Vortel Pro"));
    EXPECT_EQ(window.Labels(Playlist(0)), Labels{"P-03"});
    EXPECT_EQ(cursor.Init(scratch.Path("Vortel Pro"), 2).GetProgramXMLPath(), scratch.Path("Vortel Pro/P-03.vtp"));
}

TEST_F(ProTreeBuilding, FoldersOnDiskKeepTheirOwnNames)
{
    // Names a user could not type into a new playlist still name folders
    // that exist; their items must point at them, not at a cleaned copy.
    for (const char* name : {"Live..Set", "AC\\DC"}) {
        scratch.MakeDir(name);
        // Each folder gets a P-03.vtp so that both become playlists with one program each.
        WriteProgramFile(scratch.Path(wxString(name) + "/P-03.vtp"), 2, {{0, "kept"}});
    }
    ProTreeUtils cursor(window.tree);
    cursor.UpdateTree(wxFileName::DirName(scratch.Path()));
    ASSERT_EQ(window.tree->GetChildrenCount(Root(), false), 2u);
    for (size_t n = 0; n < 2; ++n) {
        const wxString link = cursor.Init(Playlist(n)).GetPlaylistLink();
        EXPECT_TRUE(wxFileName::DirExists(link)) << link;
        EXPECT_EQ(window.Labels(Playlist(n)), Labels{"P-03"}) << link;
    }
    // No folder under a changed name was made beside the real one.
    EXPECT_FALSE(wxFileName::DirExists(scratch.Path("Live_.Set")));
}

TEST_F(ProTreeBuilding, ArrangerOfAMissingRootHoldsOnlyTheRoot)
{
    ProTreeUtils cursor(window.tree);
    // A root that does not exist still yields a root item with no children, and the folder is not
    // created.
    cursor.UpdateTree(wxFileName::DirName(scratch.Path("missing")));
    ASSERT_TRUE(Root().IsOk());
    EXPECT_EQ(window.tree->GetChildrenCount(Root()), 0u);
    EXPECT_FALSE(wxFileName::DirExists(scratch.Path("missing")));
}

TEST_F(ProTreeBuilding, ALoopNamedLikeAPathStaysInsideItsProgramsFolder)
{
    scratch.MakeDir("Set");
    // The loop names hold parent steps and an absolute path, stored exactly as given.
    WriteProgramFile(scratch.Path("Set/P-02.vtp"), 1, {{0, "../../x"}, {1, "/etc/passwd"}});
    ProTreeUtils cursor(window.tree);
    cursor.UpdateTree(wxFileName::DirName(scratch.Path()));
    // Labels show the names unchanged; only the WAV path differs from them.
    EXPECT_EQ(window.Labels(window.Child(Playlist(0), 0)), (Labels{"A: ../../x", "B: /etc/passwd"}));
    for (int loop : {0, 1}) {
        SCOPED_TRACE(loop);
        wxFileName path(cursor.Init(scratch.Path("Set"), 1, loop).GetSampleWAVPath());
        // Normalising resolves any "..", so a path that climbed out would show up as a different
        // directory.
        path.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        EXPECT_EQ(path.GetPath(), scratch.Path("Set/P-02"));
    }
}

TEST_F(ProTreeBuilding, PlaylistRootIsTheVendorFolderInTheDocumentsFolder)
{
    // The playlist root is a directory path with no file name part: the platform's documents
    // folder plus one folder below it.
    const wxFileName root = ProTreeUtils::PlaylistRoot();
    EXPECT_FALSE(root.HasName());
    wxFileName expected = wxFileName::DirName(wxStandardPaths::Get().GetDocumentsDir());
    expected.AppendDir("ZantSound");
    EXPECT_EQ(root.GetPath(), expected.GetPath());
}

}  // namespace
