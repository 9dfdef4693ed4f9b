// Drops on the playlist arranger and on the file browser of the running
// program, through the drop targets it installs, at the places of real tree
// items, under a private display against the emulated unit.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/dirctrl.h>
#include <wx/dnd.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include "CSampleMemoryAllocator.h"
#include "DnDHandler.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "MainWindow.h"
#include "PathChecks.h"
#include "ProTreeUtils.h"
#include "ProgramGridTable.h"
#include "ProgramTreeFixture.h"
#include "ScopedEmulatedUnit.h"
#include "ScratchFolder.h"
#include "ScriptedPrompts.h"
#include "TempPath.h"
#include "USBHandler.h"
#include "UnitDevice.h"
#include "UnitDragMarker.h"
#include "UnitSeeder.h"
#include "ZantUSB.h"
#include "ZantWAV.h"
#include "wxDirTraverserAll.h"

namespace {

// Seeds the emulated unit through UnitSeeder, then calls ZantUSBCleanUp so this helper's use of
// the device library ends before a window opens. Its ASSERT returns only from this helper, not
// from the calling test.
void Seed()
{
    std::ostringstream out;
    UnitSeeder seeder;
    ASSERT_EQ(seeder.Run(out), UnitSeeder::Result::Seeded) << seeder.error();
    ZantUSBCleanUp();
}

// Programs with all six loops filled, in the custom loop group with
// lengths of their own, written to the unit through the device library.
const int FULL_PROGRAMS[] = {0, 3, 7};
const uint32_t FULL_FRAMES = 3000;

// Builds each program in FULL_PROGRAMS in memory and sends it to the unit. For each one it gives
// the program the custom group, allocates sample memory, and fills all six loops with a length,
// tempo, volume, name and distinct samples.
void SeedFullPrograms()
{
    // The same group is set on the unit and given to every program below, so the unit and the
    // programs agree on the loop lengths.
    const stCustomGroup group{{2, 4, 8, 8, 16, 32}};
    ASSERT_TRUE(ZantUSBSetCustomLoopGroup(group)) << ZantUSBGetLastError();
    for (int number : FULL_PROGRAMS) {
        CProgramFile program(number);
        program.Init(0, group);
        program.SetLoopGroup(0, group);
        CSampleMemoryAllocator memory(program);
        ASSERT_TRUE(memory.Alloc(false, false));
        for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
            CSampleInfo& info = program.GetSampleFile(n).m_cInfo;
            // Keeps the loop inside its allocated buffer. With a 2000-frame buffer, the length is
            // 2000 rather than 3000.
            const uint32_t frames = std::min<uint32_t>(FULL_FRAMES, info.m_dwBufferLength);
            info.m_dwSampleLength = frames;
            info.m_wRecTempo = 1200;
            info.m_wVolume = 15;
            info.m_ucEmpty = 0;
            // Names such as "Loop B of 4" for loop 1 of program 3, so every loop's record differs.
            std::snprintf(info.m_szLoopName, sizeof info.m_szLoopName, "Loop %c of %d", 'A' + n, number + 1);
            program.SetSampleEmpty(n, false);
            CSampleFile& loop = program.GetSampleFile(n);
            // Points the loop's data start at the beginning of its buffer before the samples are
            // written.
            loop.SetDataStartAddress(loop.m_pSampleData);
            short* samples = loop.m_pSampleData;
            // Samples are interleaved, two per frame. Each value mixes the index, the loop and the
            // program, so no two loops hold the same data. Program 3, loop 1 starts at 0 + 31 + 3
            // = 34.
            for (size_t i = 0; i < size_t(frames) * 2; ++i) {
                samples[i] = short(i * 7 + n * 31 + number);
            }
        }
        // Sends with the same 63 argument that ReadUnit passes when reading back.
        ASSERT_TRUE(ZantUSBSendProgram(program, 63)) << ZantUSBGetLastError();
    }
    ZantUSBCleanUp();
}

wxString Root()
{
    return ProTreeUtils::PlaylistRoot().GetPath();
}

wxString Playlist(const wxString& name)
{
    return Root() + wxFILE_SEP_PATH + name;
}

void MakePlaylist(const wxString& name)
{
    wxFileName::Mkdir(Playlist(name), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

// A program as the tests compare it: each loop's record as the unit's
// link carries it, and its samples.
struct ProgramData {
    std::vector<std::vector<unsigned char>> records;
    std::vector<std::vector<short>> samples;
    bool operator==(const ProgramData& o) const { return records == o.records && samples == o.samples; }
};

// Builds the comparable form of a program. Each loop's info is serialised into a 256-byte buffer,
// and its samples are copied only when the loop is not empty and has data. Empty loops therefore
// give empty sample vectors on both sides of a comparison.
ProgramData DataOf(const CProgramFile& program)
{
    ProgramData data;
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        const CSampleFile& loop = program.GetSampleFile(n);
        std::vector<unsigned char> record(256);
        unsigned char* p = record.data();
        // Serialise returns how many bytes it wrote, and the record is cut down to that length.
        record.resize(size_t(loop.m_cInfo.Serialise(p)));
        data.records.push_back(record);
        std::vector<short> samples;
        if (!loop.m_cInfo.IsEmpty() && loop.m_pSampleData != nullptr) {
            samples.assign(loop.m_pSampleData, loop.m_pSampleData + size_t(loop.m_cInfo.m_dwSampleLength) * 2);
        }
        data.samples.push_back(samples);
    }
    return data;
}

// The unit's program read through the device library, its loops turned by
// their sync offsets as every read of the program does.
ProgramData ReadUnit(int number)
{
    // The read has three steps in order. The program's info is read first, then buffers sized from
    // that info are allocated, and only then are the samples read into them.
    CProgramFile program;
    EXPECT_TRUE(ZantUSBGetProgramInfo(number, program, 63)) << ZantUSBGetLastError();
    {
        CSampleMemoryAllocator memory(program);
        EXPECT_TRUE(memory.Alloc(false, true));
    }
    EXPECT_TRUE(ZantUSBGetProgram(number, program, 63)) << ZantUSBGetLastError();
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        // Applies each loop's sync offset so the samples line up with what a program file saved
        // from the unit holds.
        ZantWAVApplySyncOffset(program.GetSampleFile(n));
    }
    ProgramData data = DataOf(program);
    // The samples are already copied into data, so the buffers the allocator made are released
    // here.
    CSampleMemoryAllocator::FreeSampleData(program);
    return data;
}

ProgramData ReadFile(const wxString& path)
{
    CProgramFile program;
    EXPECT_TRUE(ZantWAVLoadProgramXML(path.fn_str(), program)) << path << ": " << ZantWAVGetLastError();
    ProgramData data = DataOf(program);
    CSampleMemoryAllocator::FreeSampleData(program);
    return data;
}

// Reads the whole file as raw bytes. A missing or unreadable file yields an empty string.
std::string Bytes(const wxString& path)
{
    std::ifstream in(std::string(path.fn_str()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below the folder (relative, sorted) with its bytes.
std::vector<std::pair<std::string, std::string>> Snapshot(const wxString& folder)
{
    // wxDIR_DIRS makes the listing descend into subfolders. Paths are cut to be relative, such as
    // "/P-05/Old Kick.wav", and the list is sorted so that two snapshots compare equal regardless
    // of directory order.
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    std::vector<std::pair<std::string, std::string>> all;
    for (const wxString& file : files) {
        all.emplace_back(std::string(file.Mid(folder.length()).utf8_str()), Bytes(file));
    }
    std::sort(all.begin(), all.end());
    return all;
}

// The names directly in the folder, hidden ones included, sorted.
std::vector<std::string> Names(const wxString& folder)
{
    // Lists only the entries directly in the folder, both files and folders.
    std::vector<std::string> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DEFAULT | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        names.emplace_back(name.utf8_str());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Returns the labels of the parent's direct children in tree order, unsorted, so the tests also
// check how the tree orders them.
std::vector<std::string> Labels(wxTreeCtrl* tree, const wxTreeItemId& parent)
{
    std::vector<std::string> labels;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
         child = tree->GetNextChild(parent, cookie)) {
        labels.emplace_back(tree->GetItemText(child).utf8_str());
    }
    return labels;
}

// Start-up is complete when the window is in standby, the flash tree shows program 0, the unit's
// version is known, and no jobs remain.
bool StartWithUnit(MainWindow& window)
{
    GUIController& c = window.Controller();
    return window.WaitForStandby() &&
           window.WaitFor([&] { return c.FlashTreeHolds(0) && c.m_unitVersion >= 0; }, "the unit's programs") &&
           window.WaitForJobs();
}

// Looks up the arranger item of the playlist folder. The returned id is not ok when the arranger
// shows no such playlist.
wxTreeItemId PlaylistItem(GUIController& c, const wxString& name)
{
    return ProTreeUtils(c.m_pcArranger).Init(Playlist(name)).GetId();
}

std::vector<std::string> PlaylistLabels(GUIController& c, const wxString& name)
{
    const wxTreeItemId item = PlaylistItem(c, name);
    // A missing playlist gives a one-entry list that names the problem in the failed comparison,
    // instead of an empty list.
    return item.IsOk() ? Labels(c.m_pcArranger, item) : std::vector<std::string>{"(no playlist)"};
}

// The copy of a unit program a drag out of the flash playlist makes: the
// cache's program file under the program's display name.
wxString DragCopyOf(GUIController& c, int number)
{
    // Takes the program's cache XML path and copies it in the same folder under its display name.
    // Program 2 gives "P-03.vtp". When the program is not in the cache the copy fails, and the
    // returned path does not exist.
    CProgramFile* program = ProTreeUtils(c.m_proBrowser).Init(number).GetProgramFile();
    const wxString cached = c.GetTempPathW(program).GetXMLPath();
    const wxString copy =
        wxFileName(wxFileName(cached).GetPath(), wxString::Format("P-%02d", number + 1), "vtp").GetFullPath();
    wxCopyFile(cached, copy, true);
    return copy;
}

bool LoadUnitProgram(MainWindow& window, int number)
{
    GUIController& c = window.Controller();
    // Selects the program in the unit browser. LOAD is then handled with the browser set as the
    // focused control.
    ProTreeUtils(c.m_proBrowser).Init(number).Select();
    c.m_focusId = ID_PROBROWSER;
    c.DoLOADBUTTONClick();
    // The load is complete once the grid shows that program number, the controller is no longer
    // busy, and its jobs are done.
    return window.WaitFor([&] { return c.m_gridTable->m_nProgramNumber == number && !c.IsBusy(); }, "LOAD") &&
           window.WaitForJobs();
}

class TreeDropsTest : public testing::Test {
protected:
    // Closes the window before clearing the playlist root, so nothing the window holds is still in
    // use when the folders are deleted.
    void TearDown() override
    {
        if (m_window && m_window->IsOpen()) {
            EXPECT_TRUE(m_window->Close());
        }
        // Links in the root are removed, never followed.
        wxDirTraverserAll::DeleteAll(Root());
        wxFileName::Rmdir(Root());
    }

    // A failed start-up stops only this helper, so each test calls it before anything that needs
    // the window.
    void Open()
    {
        m_window = std::make_unique<MainWindow>();
        ASSERT_TRUE(StartWithUnit(*m_window));
    }

    GUIController& C() { return m_window->Controller(); }
    // Drops the path on the tree item's label through the tree's target.
    bool Drop(wxTreeCtrl* tree, const wxTreeItemId& item, const wxString& path)
    {
        // Aims the drop at the centre of the item as the window computes it, so the tree's own hit
        // test chooses the item.
        return m_window->Drop(tree, MainWindow::ItemCentre(tree, item), path);
    }

    // Declared before m_window, so the emulated unit is destroyed after the window.
    ScopedEmulatedUnit m_unit;
    std::unique_ptr<MainWindow> m_window;
};

// "Live Set" holds programs 5 and 7 (the latter under a name of its own)
// and the loop folder of program 5.
void MakeLiveSet()
{
    // Creates the files for program numbers 4 and 6. The tree labels them "P-05" and "P-07" by
    // their stored numbers, whatever the file is called.
    MakePlaylist("Live Set");
    WriteProgramFile(Playlist("Live Set/P-05.vtp"), 4, {{0, "Old Kick"}});
    WriteProgramFile(Playlist("Live Set/Song.vtp"), 6, {{0, "Old Bass"}, {1, "Old Pad"}});
    wxFileName::Mkdir(Playlist("Live Set/P-05"), wxS_DIR_DEFAULT, 0);
    // A one-byte placeholder. It only needs to exist so the tests can see that the backup removes
    // the folder.
    wxFFile(Playlist("Live Set/P-05/Old Kick.wav"), "w").Write("x");
}

TEST_F(TreeDropsTest, BackupReplacesThePlaylistWithTheUnitsPrograms)
{
    // Reads the unit's programs before the window opens, so the expected data comes straight from
    // the device library.
    SeedFullPrograms();
    std::vector<ProgramData> unit;
    for (int number : FULL_PROGRAMS) {
        unit.push_back(ReadUnit(number));
    }
    ZantUSBCleanUp();
    MakeLiveSet();
    Open();
    GUIController& c = C();
    // Song.vtp appears as "P-07" because labels follow the stored program number.
    ASSERT_EQ(PlaylistLabels(c, "Live Set"), (std::vector<std::string>{"P-05", "P-07"}));

    // Program 4 is in the cache already; the other two are read.
    ASSERT_TRUE(LoadUnitProgram(*m_window, 3));
    ScriptedPrompts prompts;
    prompts.Yes("Confirm Backup Playlist");
    // Dropping the unit's drag marker onto a playlist asks for a backup of the unit into that
    // playlist.
    ASSERT_TRUE(Drop(c.m_pcArranger, PlaylistItem(c, "Live Set"), UnitDragMarker::GetPath()));
    ASSERT_EQ(prompts.Asked().size(), 1u);
    // The question counts the playlist's current programs: 2, not the 3 that will replace them.
    EXPECT_EQ(prompts.Asked()[0].text,
              "This will replace all 2 programs in playlist Live Set\nIt may take several minutes\nAre you sure?");
    // No is the default button, so pressing Enter does not replace the playlist.
    EXPECT_EQ(prompts.Asked()[0].style & wxNO_DEFAULT, wxNO_DEFAULT);
    // Until every program is read the playlist stays as it was.
    EXPECT_EQ(PlaylistLabels(c, "Live Set"), (std::vector<std::string>{"P-05", "P-07"}));
    EXPECT_TRUE(wxFileExists(Playlist("Live Set/Song.vtp")));

    ASSERT_TRUE(m_window->WaitForJobs());
    ASSERT_TRUE(m_window->WaitFor([&] { return PlaylistLabels(c, "Live Set").size() == 3; }, "the backup"));
    // The backup asks nothing more after the one confirmation.
    EXPECT_EQ(prompts.Asked().size(), 1u);

    EXPECT_EQ(PlaylistLabels(c, "Live Set"), (std::vector<std::string>{"P-01", "P-04", "P-08"}));
    // Song.vtp and the "P-05" loop folder are both gone. Only the backed-up program files remain.
    EXPECT_EQ(Names(Playlist("Live Set")), (std::vector<std::string>{"P-01.vtp", "P-04.vtp", "P-08.vtp"}));
    // Nothing extra is left in the root, such as a folder used while the backup was built.
    EXPECT_EQ(Names(Root()), (std::vector<std::string>{"Live Set"}));
    for (size_t i = 0; i < unit.size(); ++i) {
        SCOPED_TRACE(i);
        const wxString file = Playlist(wxString::Format("Live Set/P-%02d.vtp", FULL_PROGRAMS[i] + 1));
        // The saved file holds the same records and samples as the unit.
        EXPECT_TRUE(ReadFile(file) == unit[i]);
        // The tree's item reads its program from that file.
        EXPECT_EQ(ProTreeUtils(c.m_pcArranger).Init(Playlist("Live Set"), FULL_PROGRAMS[i]).GetProgramXMLPath(), file);
    }
    MainWindow::Screenshot(m_window->Frame(), "arranger_after_backup");

    // Into an empty playlist, with every program in the cache by now: no
    // question, no job, done at once.
    ProTreeUtils(c.m_pcArranger).AddPlaylist(Root(), "Empty");
    // This drop is checked with no new question asked and the USB handler idle right afterwards.
    ASSERT_TRUE(Drop(c.m_pcArranger, PlaylistItem(c, "Empty"), UnitDragMarker::GetPath()));
    EXPECT_EQ(prompts.Asked().size(), 1u);
    EXPECT_TRUE(c.m_usbHandler->IsIdle());
    EXPECT_EQ(PlaylistLabels(c, "Empty"), (std::vector<std::string>{"P-01", "P-04", "P-08"}));
    EXPECT_EQ(Names(Playlist("Empty")), (std::vector<std::string>{"P-01.vtp", "P-04.vtp", "P-08.vtp"}));
    EXPECT_EQ(Names(Root()), (std::vector<std::string>{"Empty", "Live Set"}));
}

struct FailureCase {
    // Both says strings end at "(": the link's own reason follows, and it is not compared.
    const char* fault;  // armed in the unit before the backup starts
    const char* says;
};

TEST_F(TreeDropsTest, AUnitFailingMidBackupLeavesThePlaylistAsItWas)
{
    // The unit answers the second (third) program read with an error.
    const FailureCase cases[] = {
        {"error-answer 0x20 1\n", "Playlist Live Set was left as it was: program 2 could not be read from the unit ("},
        {"error-answer 0x20 2\n", "Playlist Live Set was left as it was: program 3 could not be read from the unit ("},
    };
    Seed();
    MakeLiveSet();
    Open();
    GUIController& c = C();
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.fault);
        // Each case takes its snapshots after the previous case, so every case checks that its own
        // failure changes nothing.
        const auto files = Snapshot(Playlist("Live Set"));
        const auto labels = PlaylistLabels(c, "Live Set");
        {
            // The stream is closed at the end of this block, so the fault file is complete before
            // the backup starts.
            std::ofstream faults(m_unit.FlashFolder() + "/" + UnitDevice::FAULTS_FILE);
            faults << failure.fault;
        }
        ZantUSBCleanUp();
        ScriptedPrompts prompts;
        prompts.Yes("Confirm Backup Playlist");
        ASSERT_TRUE(Drop(c.m_pcArranger, PlaylistItem(c, "Live Set"), UnitDragMarker::GetPath()));
        // The first question is the confirmation and the second reports the failure, so the test
        // waits for two.
        ASSERT_TRUE(m_window->WaitFor([&] { return prompts.Asked().size() == 2; }, "the failure told"));
        const ScriptedPrompts::Question& told = prompts.Asked()[1];
        EXPECT_EQ(told.kind, ScriptedPrompts::Kind::Say);
        EXPECT_TRUE(told.text.StartsWith(failure.says)) << told.text;
        EXPECT_EQ(Snapshot(Playlist("Live Set")), files);
        EXPECT_EQ(PlaylistLabels(c, "Live Set"), labels);
        EXPECT_EQ(Names(Root()), (std::vector<std::string>{"Live Set"}));
        // Jobs must finish before the fault file is removed, so the failing read is not retried
        // against a healed unit.
        ASSERT_TRUE(m_window->WaitForJobs());
        // Removing the fault lets the next case, and the linked-playlist check after the loop,
        // start from a unit that answers normally.
        std::remove((m_unit.FlashFolder() + "/" + UnitDevice::FAULTS_FILE).c_str());
        ZantUSBCleanUp();
        // Every program is read from the unit again.
        wxDirTraverserAll::DeleteAll(TempPath::GetTempPathDir());
    }

    // A playlist whose folder is a link to a folder elsewhere is never
    // replaced: its old content would be deleted through the link.
    ScratchFolder elsewhere;
    wxFFile(elsewhere.Path("P-01.vtp"), "w").Write("kept");
    // "Linked" in the root points to a folder outside it, which holds one program file.
    ASSERT_EQ(symlink(elsewhere.Path().fn_str(), Playlist("Linked").fn_str()), 0);
    ProTreeUtils(c.m_pcArranger).AddPlaylist(Root(), "Linked");
    // No answers are scripted here, so the single question is expected to be a message rather than
    // a confirmation.
    ScriptedPrompts prompts;
    ASSERT_TRUE(Drop(c.m_pcArranger, PlaylistItem(c, "Linked"), UnitDragMarker::GetPath()));
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text,
              "Playlist Linked cannot be replaced: its folder is not a folder of the playlist root");
    EXPECT_EQ(Bytes(elsewhere.Path("P-01.vtp")), "kept");
    EXPECT_EQ(Names(elsewhere.Path()), (std::vector<std::string>{"P-01.vtp"}));
    // The refusal happens before any read is queued.
    EXPECT_TRUE(c.m_usbHandler->IsIdle());
    EXPECT_EQ(Names(Root()), (std::vector<std::string>{"Linked", "Live Set"}));
}

TEST_F(TreeDropsTest, AUnitLostMidBackupLeavesThePlaylistAsItWas)
{
    Seed();
    // The cable is pulled when the second program is asked for.
    {
        std::ofstream faults(m_unit.FlashFolder() + "/" + UnitDevice::FAULTS_FILE);
        // The fault is written before the window opens, so it is in place when the backup reads
        // the second program.
        faults << "go-silent 0x20 1\n";
    }
    MakeLiveSet();
    Open();
    GUIController& c = C();
    const auto files = Snapshot(Playlist("Live Set"));
    const auto labels = PlaylistLabels(c, "Live Set");
    ScriptedPrompts prompts;
    prompts.Yes("Confirm Backup Playlist");
    ASSERT_TRUE(Drop(c.m_pcArranger, PlaylistItem(c, "Live Set"), UnitDragMarker::GetPath()));
    // Allows up to 60000 ms, because the failure is reported only after the link has been lost.
    ASSERT_TRUE(m_window->WaitFor([&] { return prompts.Asked().size() == 2; }, "the failure told", 60000));
    const ScriptedPrompts::Question& told = prompts.Asked()[1];
    EXPECT_EQ(told.kind, ScriptedPrompts::Kind::Say);
    EXPECT_EQ(told.title, "Backup Playlist");
    const wxString failed = "Playlist Live Set was left as it was: program 2 could not be read from the unit (";
    ASSERT_TRUE(told.text.StartsWith(failed) && told.text.EndsWith(")")) << told.text;
    // The link's own error names the failure.
    const wxString why = told.text.Mid(failed.length()).BeforeLast(')');
    EXPECT_TRUE(USBHandler::IsLinkLoss(why)) << why;
    EXPECT_EQ(Snapshot(Playlist("Live Set")), files);
    EXPECT_EQ(PlaylistLabels(c, "Live Set"), labels);
    EXPECT_EQ(Names(Root()), (std::vector<std::string>{"Live Set"}));

    // The unit is gone: its programs are no longer shown, and it stays
    // gone while the program looks for it again.
    ASSERT_TRUE(m_window->WaitFor([&] { return m_window->Status(2) == "No connection"; }, "the unit lost", 30000));
    // The unit browser is emptied once the unit is gone.
    EXPECT_EQ(c.m_proBrowser->GetCount(), 0u);
    EXPECT_FALSE(c.FlashTreeHasRoot());
    MainWindow::Screenshot(m_window->Frame(), "arranger_unit_lost_mid_backup");
    // Losing the unit adds no third question while the program searches for it again.
    EXPECT_EQ(prompts.Asked().size(), 2u);
    EXPECT_EQ(Snapshot(Playlist("Live Set")), files);
}

// "A" holds program 3 as P-03.vtp and program 6 under a name of its own;
// "B" holds program 6 as P-06.vtp.
void MakeAAndB()
{
    // Numbers 2 and 5 are stored as programs 3 and 6. Both "MySong.vtp" in A and "P-06.vtp" in B
    // hold program 6, which gives the clash that leads to the replace question.
    MakePlaylist("A");
    MakePlaylist("B");
    WriteProgramFile(Playlist("A/P-03.vtp"), 2, {{0, "A Kick"}});
    WriteProgramFile(Playlist("A/MySong.vtp"), 5, {{0, "A Song"}});
    WriteProgramFile(Playlist("B/P-06.vtp"), 5, {{0, "B Original"}});
}

TEST_F(TreeDropsTest, AProgramFileLandsUnderTheNameOfItsStoredNumber)
{
    Seed();
    MakeAAndB();
    Open();
    GUIController& c = C();
    ScratchFolder scratch;
    // The playlist root reached through a link names the same folders.
    const wxString alias = scratch.Path("alias");
    // The alias reaches A through a link, so the "through a link" case drops a file from A onto A
    // under another path.
    ASSERT_EQ(symlink(Root().fn_str(), alias.fn_str()), 0);
    wxFFile(scratch.Path("Broken.vtp"), "w").Write("not a program");
    // Starts with "RIFF" but is not a program file, so it is turned down by type, not by reading.
    wxFFile(scratch.Path("Loop.wav"), "w").Write("RIFF");

    const struct {
        const char* what;
        wxString dropped;
        const char* onto;
        const char* answer;  // to the replace question; null: none asked
        const char* lands;   // the file of B that must equal the dropped one
    } cases[] = {
        {"a new number", Playlist("A/P-03.vtp"), "B", nullptr, "P-03.vtp"},
        {"a taken number, declined", Playlist("A/MySong.vtp"), "B", "no", nullptr},
        {"a taken number, replaced", Playlist("A/MySong.vtp"), "B", "yes", "P-06.vtp"},
        {"onto its own playlist", Playlist("A/P-03.vtp"), "A", nullptr, nullptr},
        {"onto its own playlist through a link", alias + "/A/MySong.vtp", "A", nullptr, nullptr},
        {"not a program file", scratch.Path("Loop.wav"), "B", nullptr, nullptr},
        {"an unreadable program file", scratch.Path("Broken.vtp"), "B", nullptr, nullptr},
    };
    // The cases run in order, and each one expects B as the cases before left it. The first case
    // adds P-03.vtp, and the replaced case overwrites P-06.vtp.
    for (const auto& drop : cases) {
        SCOPED_TRACE(drop.what);
        const auto a = Snapshot(Playlist("A"));
        const auto b = Snapshot(Playlist("B"));
        // The dropped file's bytes are taken before the drop, to compare with what lands in B.
        const std::string dropped = Bytes(drop.dropped);
        // Clearing the status before every drop makes the check after the loop about the last drop
        // only, the unreadable file.
        c.m_statusBar->SetStatusText(wxString(), 2);
        ScriptedPrompts prompts;
        if (drop.answer != nullptr) {
            if (std::string(drop.answer) == "yes") {
                prompts.Yes("Confirm File Replace");
            } else {
                prompts.No("Confirm File Replace");
            }
        }
        ASSERT_TRUE(Drop(c.m_pcArranger, PlaylistItem(c, drop.onto), drop.dropped));
        if (drop.answer != nullptr) {
            ASSERT_EQ(prompts.Asked().size(), 1u);
            // Both questioned cases drop MySong.vtp, which holds program 6, so the text is the
            // same for both.
            EXPECT_EQ(prompts.Asked()[0].text, "Program 6 already exists in this location\nOK to replace it?");
        }
        // No drop ever changes A, including drops of A's own files onto A.
        EXPECT_EQ(Snapshot(Playlist("A")), a);
        if (drop.lands == nullptr) {
            EXPECT_EQ(Snapshot(Playlist("B")), b);
            continue;
        }
        // The landed file is a byte-for-byte copy of the dropped one.
        EXPECT_EQ(Bytes(Playlist("B/") + drop.lands), dropped);
    }
    // The unreadable file says why; the tree shows what is on disk.
    EXPECT_FALSE(m_window->Status(2).empty());
    EXPECT_EQ(PlaylistLabels(c, "B"), (std::vector<std::string>{"P-03", "P-06"}));
    EXPECT_EQ(Names(Playlist("B")), (std::vector<std::string>{"P-03.vtp", "P-06.vtp"}));
    // Index 5 in B now holds MySong's program, as its first loop's name shows.
    const CProgramFile* six = ProTreeUtils(c.m_pcArranger).Init(Playlist("B"), 5).GetProgramFile();
    ASSERT_NE(six, nullptr);
    EXPECT_STREQ(six->GetSampleFile(0).m_cInfo.m_szLoopName, "A Song");
}

TEST_F(TreeDropsTest, AUnitProgramIsCopiedFromTheCacheOrReadFromTheUnit)
{
    Seed();
    MakePlaylist("B");
    Open();
    GUIController& c = C();
    // Loading program 0 puts it in the cache, so its drag copy exists.
    ASSERT_TRUE(LoadUnitProgram(*m_window, 0));

    // Cached: the drag's copy in the cache folder is copied.
    const wxString cached = DragCopyOf(c, 0);
    ASSERT_TRUE(wxFileExists(cached));
    ASSERT_TRUE(Drop(c.m_pcArranger, PlaylistItem(c, "B"), cached));
    EXPECT_EQ(Bytes(Playlist("B/P-01.vtp")), Bytes(cached));
    EXPECT_EQ(PlaylistLabels(c, "B"), (std::vector<std::string>{"P-01"}));

    // Not cached: the drag's copy could not be made; the program is read.
    const wxString missing = DragCopyOf(c, 2);
    ASSERT_FALSE(wxFileExists(missing));
    ASSERT_TRUE(Drop(c.m_pcArranger, PlaylistItem(c, "B"), missing));
    // The read happens in the background, so the label shows up only after a wait.
    ASSERT_TRUE(m_window->WaitFor([&] { return PlaylistLabels(c, "B").size() == 2; }, "program 3 read"));
    ASSERT_TRUE(m_window->WaitForJobs());
    EXPECT_EQ(PlaylistLabels(c, "B"), (std::vector<std::string>{"P-01", "P-03"}));
    // The saved program matches a direct read of the unit.
    EXPECT_TRUE(ReadFile(Playlist("B/P-03.vtp")) == ReadUnit(2));
}

TEST_F(TreeDropsTest, ADropOnAnEmptyArrangerMakesAPlaylistFirst)
{
    Seed();
    Open();
    GUIController& c = C();
    ASSERT_EQ(c.m_pcArranger->GetCount(), 0u);
    ScratchFolder scratch;
    WriteProgramFile(scratch.Path("Groove.vtp"), 8, {{0, "Groove"}});
    // An invalid item id aims the drop at an arranger that shows no items.
    ASSERT_TRUE(Drop(c.m_pcArranger, wxTreeItemId(), scratch.Path("Groove.vtp")));
    const wxString link = ProTreeUtils(c.m_pcArranger).GetFirstPlaylistLink();
    ASSERT_FALSE(link.empty());
    // The new playlist's folder is made inside the playlist root.
    EXPECT_TRUE(PathChecks::SameFolder(wxFileName(link).GetPath(), Root()));
    // The file is named by its stored number, 8 as P-09, not "Groove".
    EXPECT_EQ(Names(link), (std::vector<std::string>{"P-09.vtp"}));
    EXPECT_EQ(Bytes(link + "/P-09.vtp"), Bytes(scratch.Path("Groove.vtp")));
    EXPECT_TRUE(ProTreeUtils(c.m_pcArranger).Init(link, 8).IsProgramFile());
}

// The file browser opened on a scratch folder with "Dest" (holding
// "other.wav" and a link "linked.wav" to a file outside) and "Src".
TEST_F(TreeDropsTest, AFileDroppedOnTheBrowserIsCopiedIntoThatFolder)
{
    Seed();
    Open();
    GUIController& c = C();
    ScratchFolder scratch;
    scratch.MakeDir("Dest");
    scratch.MakeDir("Src");
    const wxString dest = scratch.Path("Dest");
    wxFFile(scratch.Path("Dest/other.wav"), "w").Write("other");
    wxFFile(scratch.Path("outside.wav"), "w").Write("outside");
    // Dest/linked.wav points outside Dest. The replaced case below checks that replacing it writes
    // a plain file and does not write through the link.
    ASSERT_EQ(symlink(scratch.Path("outside.wav").fn_str(), scratch.Path("Dest/linked.wav").fn_str()), 0);
    for (const char* name : {"kick.wav", "snare.wav", "linked.wav"}) {
        wxFFile(scratch.Path(wxString("Src/") + name), "w").Write(wxString("new ") + name);
    }
    wxTreeCtrl* tree = c.m_pcBrowser->GetTreeCtrl();
    // Selecting a path in the browser and reading the selection back gives that path's tree item.
    auto itemOf = [&](const wxString& path) {
        c.m_pcBrowser->SetPath(path);
        return tree->GetSelection();
    };

    const struct {
        const char* what;
        wxString dropped;
        wxString onto;
        const char* answer;  // to the replace question; null: none asked
        const char* lands;   // the file of Dest that must equal the dropped one
    } cases[] = {
        {"onto the folder", scratch.Path("Src/kick.wav"), dest, nullptr, "kick.wav"},
        {"onto a file of the folder", scratch.Path("Src/snare.wav"), scratch.Path("Dest/other.wav"), nullptr,
         "snare.wav"},
        {"over a file, declined", scratch.Path("Src/kick.wav"), dest, "no", nullptr},
        {"over a link, replaced", scratch.Path("Src/linked.wav"), dest, "yes", "linked.wav"},
        {"onto its own folder", scratch.Path("Dest/other.wav"), dest, nullptr, nullptr},
        {"a folder", scratch.Path("Src"), dest, nullptr, nullptr},
        {"the unit's playlist", UnitDragMarker::GetPath(), dest, nullptr, nullptr},
    };
    for (const auto& drop : cases) {
        SCOPED_TRACE(drop.what);
        const auto before = Snapshot(dest);
        ScriptedPrompts prompts;
        if (drop.answer != nullptr) {
            if (std::string(drop.answer) == "yes") {
                prompts.Yes("Confirm File Replace");
            } else {
                prompts.No("Confirm File Replace");
            }
        }
        // A declined drop, and drops that are turned down, leave Dest byte for byte as it was.
        ASSERT_TRUE(Drop(tree, itemOf(drop.onto), drop.dropped));
        if (drop.answer != nullptr) {
            ASSERT_EQ(prompts.Asked().size(), 1u);
            EXPECT_EQ(prompts.Asked()[0].text, wxString::Format("An item named \"%s\" already exists in this "
                                                                "location\nOK to replace it?",
                                                                wxFileName(drop.dropped).GetFullName()));
        }
        if (drop.lands == nullptr) {
            EXPECT_EQ(Snapshot(dest), before);
            continue;
        }
        EXPECT_EQ(Bytes(dest + "/" + drop.lands), Bytes(drop.dropped));
        // The replaced link becomes an ordinary file, not a link.
        EXPECT_FALSE(PathChecks::IsLink(dest + "/" + drop.lands));
    }
    // The file the link pointed to is left unchanged.
    EXPECT_EQ(Bytes(scratch.Path("outside.wav")), "outside");
    // Dest ends with the two copied files, the original file, and the replaced link.
    EXPECT_EQ(Names(dest), (std::vector<std::string>{"kick.wav", "linked.wav", "other.wav", "snare.wav"}));
}

}  // namespace
