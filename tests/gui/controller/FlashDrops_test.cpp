// Playlist folders and program files dropped on the flash playlist of the
// running program, through the tree's own drop target at the places of real
// items, under a private display against the emulated unit.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "FlashDropSupport.h"
#include "FlashPlaylistDrops.h"
#include "GUIController.h"
#include "MainWindow.h"
#include "PathChecks.h"
#include "ScopedEmulatedUnit.h"
#include "ScratchFolder.h"
#include "ScriptedPrompts.h"
#include "TempPath.h"
#include "USBHandler.h"
#include "UnitDevice.h"

using namespace flashdrops;

namespace {

// The title of the restore's confirmation question; the scripted prompts pick their answer by this
// title, so it must match the title the controller asks under.
const char RESTORE_TITLE[] = "Confirm Restore Playlist";

// A bare CProgramFile carrying only a number is enough for the controller to name the cache file
// for that program; for example, number 8 gives the cached copy of P-09.
wxString CachedProgramFile(GUIController& c, int number)
{
    CProgramFile program;
    program.SetProgramNumber(number);
    return c.GetTempPathW(&program).GetXMLPath();
}

// A seeded unit's programs are replaced by a three-program playlist reached through a link to the
// playlist root, with one confirmation, no failure notice, and a cache filled everywhere except
// where a folder blocks the file.
TEST(FlashDropsTest, ARestoreReplacesTheUnitsProgramsWithThePlaylist)
{
    ScopedEmulatedUnit unit;
    Seed();
    ScratchFolder scratch;
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(Started(window));
    ASSERT_TRUE(c.FlashTreeHolds(0));
    // The question must quote this count, so it is read from the tree while the unit's old
    // programs are still shown.
    const int held = ProTreeUtils(c.m_proBrowser).Init().GetProgramCount();
    ASSERT_GT(held, 0);

    // Zero-based program numbers; the playlist files are named by number plus one, so P-01, P-05
    // and P-08.
    const std::vector<int> numbers = {0, 4, 7};
    const wxString folder = MakePlaylist(c, "Live Set", numbers);
    // The root reached through a symbolic link is the root all the same.
    const wxString link = scratch.Path("root link");
    // The link points at the real playlist root, so "root link/Live Set" must still count as
    // inside that root.
    ASSERT_EQ(symlink(c.m_playlistRoot.GetPath().fn_str(), link.fn_str()), 0);
    // A cache file that cannot be written: the program is on the unit all
    // the same, and the restore goes on.
    const wxString blocked = CachedProgramFile(c, 4);
    // A directory standing at the cache path means program 4's file cannot be written there;
    // wxFileExists is false for a directory, so the final check fails only if a regular file took
    // its place.
    ASSERT_TRUE(wxFileName::Mkdir(blocked, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));

    ScriptedPrompts prompts;
    prompts.Yes(RESTORE_TITLE);
    // Dropped on program 2 (index 1), yet a folder replaces all programs, so the item it lands on
    // does not choose where they go.
    ASSERT_TRUE(DropOnFlash(window, FlashItem(c, 1), link + "/Live Set"));
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text,
              wxString::Format("This will replace all %d saved programs with playlist Live Set\nIt may take several "
                               "minutes\nAre you sure?",
                               held));
    // wxNO_DEFAULT makes No the default button, so pressing Enter does not erase the unit.
    EXPECT_EQ(prompts.Asked()[0].style & wxNO_DEFAULT, wxNO_DEFAULT);
    // Program 8 shown and program 2 gone marks the new list as read; the long timeout covers the
    // erase and the three sends.
    ASSERT_TRUE(
        window.WaitFor([&] { return c.FlashTreeHolds(7) && !c.FlashTreeHolds(1); }, "the new programs", 120000));
    ASSERT_TRUE(window.WaitForJobs());
    // A failure would come as a second prompt, so a count still at one means none was reported.
    EXPECT_EQ(prompts.Asked().size(), 1u) << "no failure reported";

    const UnitFlash flash = ReadFlash(unit);
    // Every slot outside the playlist must be empty: a restore erases the unit first rather than
    // merging into it.
    for (int p = 0; p < UnitFlash::PROGRAMS; ++p) {
        if (std::find(numbers.begin(), numbers.end(), p) == numbers.end()) {
            EXPECT_TRUE(UnitProgramEmpty(flash, p)) << "program " << p + 1;
        }
    }
    for (int number : numbers) {
        ExpectUnitHolds(flash, folder + wxString::Format("/P-%02d.vtp", number + 1));
    }
    EXPECT_EQ(ProTreeUtils(c.m_proBrowser).Init().GetProgramCount(), 3);
    // The cache holds the playlist's files, and nothing for the program
    // whose file could not be written.
    EXPECT_EQ(std::system(("cmp -s '" + CachedProgramFile(c, 7) + "' '" + folder + "/P-08.vtp'").c_str()), 0);
    EXPECT_FALSE(wxFileExists(blocked));
    // Pending events are run so the screenshot shows the final tree.
    EventPump::RunPending();
    EXPECT_FALSE(MainWindow::Screenshot(window.Frame(), "flash_restore").empty());
    EXPECT_TRUE(window.Close());
}

// The playlist is checked before anything is erased: one notice naming the bad file, no job, and
// the unit's flash folder the same byte for byte.
TEST(FlashDropsTest, AnUnreadableProgramFileRefusesTheRestoreBeforeAnythingIsErased)
{
    ScopedEmulatedUnit unit;
    Seed();
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(Started(window));
    const wxString folder = MakePlaylist(c, "Broken Set", {2, 3}, SHORT_CUSTOM);
    // Damaged after the arranger listed it.
    const wxString damaged = folder + "/P-04.vtp";
    {
        // Truncated down to an unfinished plist, so the file keeps the name the arranger listed
        // but cannot be parsed.
        std::ofstream out(damaged.ToStdString(), std::ios::trunc);
        out << "<plist>";
    }
    const auto before = FolderBytes(unit.FlashFolder());

    ScriptedPrompts prompts;
    // No Yes is scripted: the only prompt expected is the notice, so the restore confirmation must
    // never be asked.
    ASSERT_TRUE(DropOnFlash(window, FlashItem(c, 0), folder));
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].kind, ScriptedPrompts::Kind::Say);
    EXPECT_EQ(prompts.Asked()[0].title, "Restore Playlist");
    EXPECT_TRUE(prompts.Asked()[0].text.Contains(damaged)) << prompts.Asked()[0].text;
    // An idle handler and a controller that is not busy show that the refusal came before any job
    // was queued.
    EXPECT_TRUE(c.m_usbHandler->IsIdle());
    EXPECT_FALSE(c.IsBusy());
    ASSERT_TRUE(window.WaitForJobs());
    EXPECT_TRUE(FolderBytes(unit.FlashFolder()) == before);
    EXPECT_TRUE(c.FlashTreeHolds(0));
    EXPECT_TRUE(window.Close());
}

TEST(FlashDropsTest, AFailedSendStopsTheRestoreAndSaysWhichProgram)
{
    ScopedEmulatedUnit unit;
    Seed();
    // The unit refuses the second program write it is asked for.
    {
        std::ofstream faults(unit.FlashFolder() + "/" + UnitDevice::FAULTS_FILE);
        faults << "error-answer 0x30 1\n";
    }
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(Started(window));
    // Numbers 5, 6 and 8 are P-06, P-07 and P-09; the second write is program 7, which the message
    // must name.
    const wxString folder = MakePlaylist(c, "Three", {5, 6, 8}, SHORT_CUSTOM);

    ScriptedPrompts prompts;
    prompts.Yes(RESTORE_TITLE);
    ASSERT_TRUE(DropOnFlash(window, FlashItem(c, 0), folder));
    // The first prompt is the confirmation, and the second is the failure notice.
    ASSERT_TRUE(window.WaitFor([&] { return prompts.Asked().size() == 2; }, "the failure told", 120000));
    const ScriptedPrompts::Question& told = prompts.Asked()[1];
    EXPECT_EQ(told.kind, ScriptedPrompts::Kind::Say);
    EXPECT_EQ(told.title, "Restore Playlist");
    EXPECT_TRUE(told.text.StartsWith("Restoring playlist Three stopped at program 7:\n")) << told.text;
    EXPECT_TRUE(told.text.Contains("FLASH_WRITE_FAILED")) << told.text;
    // Only program 9 was left after the failure, hence one step not done.
    EXPECT_TRUE(told.text.Contains("1 more step was not done.")) << told.text;
    ASSERT_TRUE(window.WaitForJobs());

    const UnitFlash flash = ReadFlash(unit);
    // P-06 arrived, P-07 failed, P-09 was never sent, and program 1 stays empty because the erase
    // ran before any send.
    ExpectUnitHolds(flash, folder + "/P-06.vtp");
    EXPECT_TRUE(UnitProgramEmpty(flash, 6));
    EXPECT_TRUE(UnitProgramEmpty(flash, 8)) << "a send after the failure was made";
    EXPECT_TRUE(UnitProgramEmpty(flash, 0));
    EXPECT_TRUE(window.Close());
}

TEST(FlashDropsTest, AUnitLostMidRestoreStopsTheRestoreAndSaysWhichProgram)
{
    ScopedEmulatedUnit unit;
    Seed();
    // The cable is pulled when the second program is sent.
    {
        std::ofstream faults(unit.FlashFolder() + "/" + UnitDevice::FAULTS_FILE);
        faults << "go-silent 0x30 1\n";
    }
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(Started(window));
    const wxString folder = MakePlaylist(c, "Three", {5, 6, 8}, SHORT_CUSTOM);

    ScriptedPrompts prompts;
    prompts.Yes(RESTORE_TITLE);
    ASSERT_TRUE(DropOnFlash(window, FlashItem(c, 0), folder));
    ASSERT_TRUE(window.WaitFor([&] { return prompts.Asked().size() == 2; }, "the failure told", 120000));
    const ScriptedPrompts::Question& told = prompts.Asked()[1];
    EXPECT_EQ(told.kind, ScriptedPrompts::Kind::Say);
    EXPECT_EQ(told.title, "Restore Playlist");
    // The link's own error names the failure.
    const wxArrayString lines = wxSplit(told.text, '\n');
    // Three lines: the heading, the link's own error, and the count of steps left.
    ASSERT_EQ(lines.size(), 3u) << told.text;
    EXPECT_EQ(lines[0], "Restoring playlist Three stopped at program 7:");
    // The link-loss check is left to USBHandler, so the test does not depend on the wording of the
    // error.
    EXPECT_TRUE(USBHandler::IsLinkLoss(lines[1])) << lines[1];
    EXPECT_EQ(lines[2], "1 more step was not done.");

    // The unit is gone, and stays gone while the program looks for it.
    ASSERT_TRUE(window.WaitFor([&] { return window.Status(2) == "No connection"; }, "the unit lost", 30000));
    // With the unit gone, the flash tree is emptied.
    EXPECT_EQ(c.m_proBrowser->GetCount(), 0u);
    EXPECT_TRUE(window.WaitFor([&] { return !c.IsBusy(); }, "the restore no longer busy"));
    // Losing the unit adds no question beyond the failure notice.
    EXPECT_EQ(prompts.Asked().size(), 2u);

    // Nothing after the program that was cut off reached the unit.
    const UnitFlash flash = ReadFlash(unit);
    ExpectUnitHolds(flash, folder + "/P-06.vtp");
    EXPECT_TRUE(UnitProgramEmpty(flash, 6));
    EXPECT_TRUE(UnitProgramEmpty(flash, 8)) << "a send after the link was lost";
    EXPECT_TRUE(UnitProgramEmpty(flash, 0));
    EXPECT_TRUE(window.Close());
}

// A drop that must change nothing: no question, no job, the unit as it was.
struct IgnoredDrop {
    // The case's name for SCOPED_TRACE.
    const char* what;
    // The path given to the drop, which may name a file, a folder or the unit's playlist.
    wxString path;
};

// On an empty unit: a playlist goes on without a question, single program files land at the number
// stored inside them, and five kinds of drop change nothing.
TEST(FlashDropsTest, ProgramFilesGoWhereTheirNumberSaysAndOtherDropsAreIgnored)
{
    ScopedEmulatedUnit unit;
    ScratchFolder scratch;
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(Started(window));
    // No Seed here, so the unit starts empty.
    ASSERT_EQ(ProTreeUtils(c.m_proBrowser).Init().GetProgramCount(), 0);

    // Onto an empty unit: no question, and the erase is made all the same.
    const wxString folder = MakePlaylist(c, "Pair", {3, 8}, SHORT_CUSTOM);
    {
        ScriptedPrompts prompts;
        // Dropped on the unit's playlist item; with nothing held there is no question, yet the
        // handler is busy at once because the erase job runs even so.
        ASSERT_TRUE(DropOnFlash(window, UnitPlaylistItem(c), folder));
        EXPECT_FALSE(c.m_usbHandler->IsIdle());
        ASSERT_TRUE(window.WaitFor([&] { return c.FlashTreeHolds(3) && c.FlashTreeHolds(8); }, "the pair", 60000));
        ASSERT_TRUE(window.WaitForJobs());
    }

    // Stored number 4 dropped on program 9 goes to program 4.
    const wxString other = scratch.Path("P-09.vtp");
    // The file is named P-09 and dropped on program 9, but its stored number 3 is program 4, which
    // is where it must go.
    WriteProgram(other, 3, 99, SHORT_CUSTOM);
    {
        ScriptedPrompts prompts;
        prompts.Yes("Confirm Overwrite Program");
        ASSERT_TRUE(DropOnFlash(window, FlashItem(c, 8), other));
        ASSERT_EQ(prompts.Asked().size(), 1u);
        EXPECT_EQ(prompts.Asked()[0].text, "OK to overwrite Program 4");
        // A plain question, with no wxNO_DEFAULT as the restore has.
        EXPECT_EQ(prompts.Asked()[0].style, 0);
        ASSERT_TRUE(window.WaitForJobs());
    }
    UnitFlash flash = ReadFlash(unit);
    ExpectUnitHolds(flash, other);
    // Program 9 from the pair is left as it was.
    ExpectUnitHolds(flash, folder + "/P-09.vtp");

    // Capitals in the extension: a program file all the same (No keeps the
    // unit as it is).
    const wxString capitals = scratch.Path("Song.VTP");
    // A copy of P-09 with its extension in capitals, dropped on program 4: the question names
    // program 9, taken from the file.
    ASSERT_TRUE(wxCopyFile(folder + "/P-09.vtp", capitals));
    {
        ScriptedPrompts prompts;
        prompts.No("Confirm Overwrite Program");
        ASSERT_TRUE(DropOnFlash(window, FlashItem(c, 3), capitals));
        ASSERT_EQ(prompts.Asked().size(), 1u);
        EXPECT_EQ(prompts.Asked()[0].text, "OK to overwrite Program 9");
        // Answered No, so no job is queued.
        EXPECT_TRUE(c.m_usbHandler->IsIdle());
    }

    // Dragged out of the flash playlist: the cache's copy named by the
    // display number.
    const wxString cached = CachedProgramFile(c, 8);
    ASSERT_TRUE(wxFileExists(cached));
    // A copy in the cache folder named by display number, as a drag out of the flash playlist
    // would leave it.
    const wxString dragged = wxFileName(cached).GetPath() + "/P-09.vtp";
    ASSERT_TRUE(wxCopyFile(cached, dragged));
    const wxString outside = scratch.Path("Elsewhere");
    ASSERT_TRUE(wxFileName::Mkdir(outside + "/Set", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxCopyFile(other, outside + "/Set/P-04.vtp"));
    const wxString wav = scratch.Path("Loop.wav");
    // sox writes half a second of 48 kHz stereo 16-bit sine as a real WAV file; the test needs sox
    // installed.
    ASSERT_EQ(std::system(("sox -V1 -n -r 48000 -c 2 -b 16 '" + wav + "' synth 0.5 sine 440").c_str()), 0);
    const IgnoredDrop ignored[] = {
        {"a program from the cache folder", dragged},
        {"a WAV file", wav},
        {"a playlist outside the playlist root", outside + "/Set"},
        {"a missing program file", scratch.Path("P-20.vtp")},
        {"the unit's own playlist", ProTreeUtils::UNIT_PLAYLIST},
    };
    // One snapshot taken before all five drops and compared once after them.
    const auto before = FolderBytes(unit.FlashFolder());
    for (const IgnoredDrop& drop : ignored) {
        SCOPED_TRACE(drop.what);
        ScriptedPrompts prompts;
        // Each case is dropped on program 4, a slot that holds a program, so a confirmation would
        // be asked if the drop were taken.
        ASSERT_TRUE(DropOnFlash(window, FlashItem(c, 3), drop.path));
        EXPECT_TRUE(prompts.Asked().empty());
        EXPECT_TRUE(c.m_usbHandler->IsIdle());
        EXPECT_FALSE(c.IsBusy());
    }
    ASSERT_TRUE(window.WaitForJobs());
    EXPECT_TRUE(FolderBytes(unit.FlashFolder()) == before);

    // A playlist made in the shell after the arranger was filled: the unit
    // is erased and nothing is sent.
    const wxString late = c.m_playlistRoot.GetPath() + "/Late";
    ASSERT_TRUE(wxFileName::Mkdir(late, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxCopyFile(other, late + "/P-04.vtp"));
    {
        ScriptedPrompts prompts;
        prompts.Yes(RESTORE_TITLE);
        ASSERT_TRUE(DropOnFlash(window, FlashItem(c, 3), late));
        ASSERT_EQ(prompts.Asked().size(), 1u);
        // Still two programs, 4 and 9, because the single-file drop overwrote program 4 in place.
        EXPECT_TRUE(prompts.Asked()[0].text.StartsWith("This will replace all 2 saved programs with playlist Late\n"));
        ASSERT_TRUE(window.WaitFor([&] { return !c.FlashTreeHolds(3) && !c.FlashTreeHolds(8); }, "the erase"));
        ASSERT_TRUE(window.WaitForJobs());
    }
    flash = ReadFlash(unit);
    EXPECT_TRUE(UnitProgramEmpty(flash, 3));
    EXPECT_TRUE(UnitProgramEmpty(flash, 8));
    EXPECT_TRUE(window.Close());
}

TEST(FlashDropsTest, FoldersCompareAfterLinksAndDotsAreResolved)
{
    ScratchFolder scratch;
    scratch.MakeDir("real/Set");
    ASSERT_EQ(symlink(scratch.Path("real").fn_str(), scratch.Path("link").fn_str()), 0);
    const wxString real = PathChecks::Resolved(scratch.Path("real/Set"));
    EXPECT_EQ(PathChecks::Resolved(scratch.Path("link/Set/")), real);
    EXPECT_EQ(PathChecks::Resolved(scratch.Path("real/./Set/../Set")), real);
    // The parent folder resolves to a different path, so Resolved does not just strip trailing
    // parts.
    EXPECT_NE(PathChecks::Resolved(scratch.Path("real")), real);
}

}  // namespace
