// The menu, tool and context-menu commands, the tree events, Delete, Save
// As and the help tips, driven through the whole program under a private
// display against a seeded emulated unit and a playlist root in the
// private home.

#include "GUIController.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dirctrl.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/mimetype.h>
#include <wx/spinbutt.h>
#include <wx/tipwin.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include "BusyCode.h"
#include "CacheEntries.h"
#include "ContextMenus.h"
#include "EventPump.h"
#include "GUIIds.h"
#include "HelpTips.h"
#include "MainWindow.h"
#include "MessageBoxRecorder.h"
#include "PCDirUtils.h"
#include "PreferenceKeys.h"
#include "Preferences.h"
#include "ProTreeUtils.h"
#include "ProgramCommands.h"
#include "ProgramGridTable.h"
#include "ProgramTreeFixture.h"
#include "RecordingOpener.h"
#include "ScopedEmulatedUnit.h"
#include "ScriptedPrompts.h"
#include "TreeEvents.h"
#include "USBEraseSampleThread.h"
#include "USBGetProgramAtomThread.h"
#include "USBGetProgramListThread.h"
#include "USBHandler.h"
#include "USBProtectProgramThread.h"
#include "USBSetSampleInfoThread.h"
#include "USBThread.h"
#include "UnitSeeder.h"
#include "ZantUSB.h"

namespace {

// Registered as a global environment, so the image handlers are installed once before any test;
// the screenshot taken in the help test needs them.
class ImageHandlers : public testing::Environment {
public:
    void SetUp() override { wxInitAllImageHandlers(); }
};
// The variable exists to run the registration at static initialisation; gtest owns the environment
// object.
const testing::Environment* const IMAGE_HANDLERS = testing::AddGlobalTestEnvironment(new ImageHandlers);

using Labels = std::vector<std::string>;

// A menu as its labels in order, "-" for a separator, "*" after a checked
// item.
Labels Read(const wxMenu& menu)
{
    Labels labels;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) {
            labels.emplace_back("-");
            continue;
        }
        // GetItemLabelText gives the label without mnemonic and accelerator, so tests compare
        // plain words.
        std::string label(item->GetItemLabelText().utf8_str());
        if (item->IsCheckable() && item->IsChecked()) {
            label += "*";
        }
        labels.push_back(label);
    }
    return labels;
}

wxString Root()
{
    return ProTreeUtils::PlaylistRoot().GetPath();
}

// The demo set on the unit (programs 1 to 3) and one PC playlist holding
// programs 3 (loops A and B) and 8 (loop A alone).
class CommandsTest : public testing::Test {
protected:
    // The seeder puts three demo programs on the emulated unit, and ZantUSBCleanUp lets the
    // window's device read them afresh.
    void SetUp() override
    {
        std::ostringstream out;
        UnitSeeder seeder;
        ASSERT_EQ(seeder.Run(out), UnitSeeder::Result::Seeded) << seeder.error();
        ZantUSBCleanUp();
        m_link = Root() + wxFILE_SEP_PATH + "Live Set";
        wxFileName::Mkdir(m_link, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteProgramFile(File(2), 2, {{0, "Kick"}, {1, "Snare"}});
        WriteProgramFile(File(7), 7, {{0, "Bass"}});
        // P-08 as a plain folder with a one-byte Bass.wav sits beside the program file; the
        // deletion and file-browser tests work on it.
        wxFileName::Mkdir(m_link + "/P-08", wxS_DIR_DEFAULT, 0);
        wxFFile(m_link + "/P-08/Bass.wav", "w").Write("x");

        m_window = std::make_unique<MainWindow>();
        GUIController& c = Controller();
        // Setup waits until the controller is in Standby with an idle, empty queue. The unit's
        // program 2 must be in the flash tree and its version read (m_unitVersion is -1 until
        // then).
        ASSERT_TRUE(m_window->WaitFor(
            [&] {
                return c.IsStandbyMode() && c.m_usbHandler->IsIdle() && c.m_usbHandler->GetCurrent() == nullptr &&
                       ProTreeUtils(c.m_proBrowser).Init(2).IsOk() && c.m_unitVersion >= 0;
            },
            "the unit's programs"));
        // Context menus are recorded as labels instead of being popped up, so no modal menu blocks
        // the test.
        c.m_treeEvents->SetMenuShower([this](wxWindow*, wxMenu& menu) { m_shown = Read(menu); });
    }

    // The window is closed first, then the playlists that tests may create are removed.
    void TearDown() override
    {
        if (m_window) {
            EXPECT_TRUE(m_window->Close());
        }
        wxFileName::Rmdir(m_link, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Rmdir(Root() + "/Other", wxPATH_RMDIR_RECURSIVE);
        wxFileName::Rmdir(Root() + "/unnamed", wxPATH_RMDIR_RECURSIVE);
    }

    GUIController& Controller() { return m_window->Controller(); }
    // Program numbers are zero-based and file names one-based: File(2) is ".../P-03.vtp".
    wxString File(int number) const { return wxString::Format("%s/P-%02d.vtp", m_link, number + 1); }

    // A cursor on the PC arranger: the playlist with no arguments, then a program, then one of its
    // loops.
    ProTreeUtils Arranger(int program = -1, int loop = -1)
    {
        ProTreeUtils cursor(Controller().m_pcArranger);
        if (program < 0) {
            return cursor.Init(m_link);
        }
        return loop < 0 ? cursor.Init(m_link, program) : cursor.Init(m_link, program, loop);
    }

    // The same for the unit's tree, rooted at the unit playlist.
    ProTreeUtils Flash(int program = -1, int loop = -1)
    {
        ProTreeUtils cursor(Controller().m_proBrowser);
        if (program < 0) {
            return cursor.Init(ProTreeUtils::UNIT_PLAYLIST);
        }
        return loop < 0 ? cursor.Init(program) : cursor.Init(program, loop);
    }

    // The item selected in its tree, and the tree taken as the active one.
    void Pick(const ProTreeUtils& item)
    {
        GUIController& c = Controller();
        // Commands read the active-tree flag and focus id, so both are set together with the
        // selection.
        c.m_flashTreeActive = item.GetTreeCtrl() == c.m_proBrowser;
        c.m_focusId = c.m_flashTreeActive ? ID_PROBROWSER : ID_PCARRANGER;
        item.GetTreeCtrl()->SelectItem(item.GetId());
    }

    // The checked value goes into the event's int, as a checkable menu item would send it.
    void Command(int id, int checked = 0)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked);
        m_window->Frame()->GetEventHandler()->ProcessEvent(event);
    }

    Labels RightClick(const ProTreeUtils& item)
    {
        GUIController& c = Controller();
        // Preset so that a handler showing no menu leaves a recognisable result.
        m_shown = {"(none)"};
        wxTreeEvent event(wxEVT_TREE_ITEM_RIGHT_CLICK, item.GetTreeCtrl(), item.GetId());
        if (item.GetTreeCtrl() == c.m_proBrowser) {
            c.OnPROBROWSERItemRightClick(event);
        } else {
            c.OnPCARRANGERItemRightClick(event);
        }
        return m_shown;
    }

    // The job the queue works on once it has started one of the kind.
    USBThread* WaitForJob(int jobId)
    {
        GUIController& c = Controller();
        USBThread* found = nullptr;
        m_window->WaitFor(
            [&] {
                USBThread* job = c.m_usbHandler->GetCurrent();
                found = job != nullptr && job->m_jobId == jobId ? job : nullptr;
                return found != nullptr;
            },
            "the job");
        return found;
    }

    // The program file's records.
    static CProgramFile ReadFile(const wxString& path)
    {
        CProgramFile program;
        EXPECT_TRUE(ZantWAVLoadProgramRecordsXML(path.fn_str(), program)) << path << ZantWAVGetLastError();
        return program;
    }

    // The file only needs to exist; its four bytes are not a valid WAV.
    static void Touch(const wxString& path) { wxFFile(path, "w").Write("RIFF"); }

    // Declared before m_window, so the emulated unit is destroyed only after the window.
    ScopedEmulatedUnit m_unit;
    wxString m_link;
    std::unique_ptr<MainWindow> m_window;
    Labels m_shown;
};

TEST_F(CommandsTest, EachViewAndItemKindOffersItsMenu)
{
    GUIController& c = Controller();
    // Marks program index 1 as protected, which checks its Protect item.
    c.m_protected[1] = true;
    const Labels loopFlash = RightClick(Flash(0, 0));
    struct Case {
        const char* what;
        ProTreeUtils item;
        Labels menu;
    };
    const Case cases[] = {
        {"unit playlist", Flash(), {"Import", "-", "Erase"}},
        {"unit program", Flash(0), {"Import", "-", "Protect", "-", "Erase"}},
        {"protected unit program", Flash(1), {"Import", "-", "Protect*", "-", "Erase"}},
        {"PC playlist", Arranger(), {"New Playlist", "-", "Delete", "Rename"}},
        {"PC program", Arranger(2), {"Duplicate", "Renumber", "-", "Delete"}},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(RightClick(one.item), one.menu) << one.what;
    }
    // Loops: the loop's own settings are checked.
    ASSERT_GE(loopFlash.size(), 12u);
    EXPECT_EQ(loopFlash[0], "Import");
    EXPECT_EQ(loopFlash.back(), "Rename");
    EXPECT_EQ(loopFlash[loopFlash.size() - 2], "Erase");

    // Mode 2 is One-Shot and volume 3 is the -12 dB step, so those items come out checked.
    CSampleInfo& info = *Arranger(2, 1).GetSampleInfo();
    info.SetAutoPlay(true);
    info.SetMode(2);
    info.m_wVolume = 3;
    const Labels loopPC = RightClick(Arranger(2, 1));
    EXPECT_EQ(loopPC, (Labels{"AutoPlay*", "-", "Cyclic Mode", "Restart Mode", "One-Shot Mode*", "-", "Volume", "-",
                              "Delete", "Rename"}));
    // The volume levels live in a submenu that the label list does not show, so its checked item
    // is asked of the menu itself.
    std::unique_ptr<wxMenu> menu = ContextMenus::ForTreeItem(Arranger(2, 1), ContextMenus::View::Arranger, false);
    EXPECT_TRUE(menu->IsChecked(ID_SAMPLEMENUVOLUMEMINUS12));

    EXPECT_EQ(Read(*ContextMenus::ForArrangerSpace()), (Labels{"New Playlist"}));
    // A right press below the items.
    m_shown = {"(none)"};
    // Five pixels above the bottom of the client area is below every item, which gives the space
    // menu.
    wxMouseEvent press(wxEVT_RIGHT_DOWN);
    press.SetPosition(wxPoint(5, c.m_pcArranger->GetClientSize().y - 5));
    press.SetEventObject(c.m_pcArranger);
    c.m_pcArranger->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(m_shown, (Labels{"New Playlist"}));
    PCDirUtils file(c.m_pcBrowser);
    file.Init();
    EXPECT_EQ(Read(*ContextMenus::ForBrowserItem(file)), (Labels{"Delete", "Rename"}));

    // Outside Standby nothing pops up.
    c.SetMode(ControllerRules::MODE_PRIMESAVE, true);
    EXPECT_EQ(RightClick(Arranger(2)), (Labels{"(none)"}));
    c.Cancel();
}

TEST(ContextMenusTest, VolumeLevelsMapToItemsAndSteps)
{
    struct Case {
        long dB;
        int id;
        int step;
    };
    // Levels round to the nearest 3 dB item, for example 4 to +3, 5 to +6, -2 to -3 and -14 to
    // -15. The step is 15 plus the item's dB, so -12 gives 3.
    const Case cases[] = {
        {6, ID_SAMPLEMENUVOLUMEPLUS6, 21},    {5, ID_SAMPLEMENUVOLUMEPLUS6, 21},
        {4, ID_SAMPLEMENUVOLUMEPLUS3, 18},    {1, ID_SAMPLEMENUVOLUME0, 15},
        {-1, ID_SAMPLEMENUVOLUME0, 15},       {-2, ID_SAMPLEMENUVOLUMEMINUS3, 12},
        {-5, ID_SAMPLEMENUVOLUMEMINUS6, 9},   {-8, ID_SAMPLEMENUVOLUMEMINUS9, 6},
        {-12, ID_SAMPLEMENUVOLUMEMINUS12, 3}, {-14, ID_SAMPLEMENUVOLUMEMINUS15, 0},
        {-15, ID_SAMPLEMENUVOLUMEMINUS15, 0},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(ContextMenus::VolumeItem(one.dB), one.id) << one.dB;
        EXPECT_EQ(ContextMenus::VolumeStep(one.id), one.step) << one.dB;
    }
}

TEST(TreeEventsTest, LabelsThatCannotBeNamesAreRefused)
{
    // Empty, ".", "..", either slash and a tab are refused, while "..a" and non-ASCII names pass.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "tab\there"}) {
        EXPECT_FALSE(TreeEvents::LabelProblem(wxString::FromUTF8(bad)).empty()) << bad;
    }
    for (const char* good : {"Kick 2", "Grüße", "..a"}) {
        EXPECT_TRUE(TreeEvents::LabelProblem(wxString::FromUTF8(good)).empty()) << good;
    }
}

TEST_F(CommandsTest, LoopSettingsOnAProgramFileChangeTheFileThenTheItem)
{
    struct Case {
        int id;
        int checked;
        int autoPlay;
        int mode;
        int volume;
    };
    // -1 skips a field. Modes are Cyclic 0, Restart 1 and One-Shot 2, and volumes are steps (3,
    // 21, 15).
    const Case cases[] = {
        {ID_SAMPLEMENUAUTOPLAY, 1, 1, -1, -1},        {ID_SAMPLEMENUAUTOPLAY, 0, 0, -1, -1},
        {ID_SAMPLEMENULOOPMODERESTART, 1, -1, 1, -1}, {ID_SAMPLEMENULOOPMODEONESHOT, 1, -1, 2, -1},
        {ID_SAMPLEMENULOOPMODECYCLIC, 1, -1, 0, -1},  {ID_SAMPLEMENUVOLUMEMINUS12, 1, -1, -1, 3},
        {ID_SAMPLEMENUVOLUMEPLUS6, 1, -1, -1, 21},    {ID_SAMPLEMENUVOLUME0, 1, -1, -1, 15},
    };
    for (const Case& one : cases) {
        Pick(Arranger(2, 1));
        Command(one.id, one.checked);
        const CSampleInfo& item = *Arranger(2, 1).GetSampleInfo();
        // Each command must reach both the tree item and the file on disk.
        const CProgramFile written = ReadFile(File(2));
        const CSampleInfo& file = written.GetSampleFile(1).m_cInfo;
        if (one.autoPlay >= 0) {
            EXPECT_EQ(item.GetAutoPlay(), one.autoPlay == 1) << one.id;
            EXPECT_EQ(file.GetAutoPlay(), one.autoPlay == 1) << one.id;
        }
        if (one.mode >= 0) {
            EXPECT_EQ(item.GetMode(), one.mode) << one.id;
            EXPECT_EQ(file.GetMode(), one.mode) << one.id;
        }
        if (one.volume >= 0) {
            EXPECT_EQ(item.m_wVolume, one.volume) << one.id;
            EXPECT_EQ(file.m_wVolume, one.volume) << one.id;
        }
    }
    // A file that cannot be written keeps the item as it was and says why.
    ScriptedPrompts prompts;
    // A directory now stands where the program file was, so writing it fails.
    wxRemoveFile(File(2));
    wxFileName::Mkdir(File(2), wxS_DIR_DEFAULT, 0);
    Pick(Arranger(2, 1));
    Command(ID_SAMPLEMENUVOLUMEMINUS15, 1);
    // The volume stays 15, left there by the last case, rather than taking the -15 dB step 0.
    EXPECT_EQ(Arranger(2, 1).GetSampleInfo()->m_wVolume, 15);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].kind, ScriptedPrompts::Kind::Say);
    wxFileName::Rmdir(File(2));
}

TEST_F(CommandsTest, LoopSettingsOnTheUnitSendACopyAndLeaveTheItem)
{
    // The unit's item must stay as it was, since the change is only sent as a queued job.
    const CSampleInfo before = *Flash(0, 0).GetSampleInfo();
    Pick(Flash(0, 0));
    Command(ID_SAMPLEMENUVOLUMEMINUS12, 1);
    EXPECT_EQ(Flash(0, 0).GetSampleInfo()->m_wVolume, before.m_wVolume);
    auto* job = static_cast<USBSetSampleInfoThread*>(WaitForJob(ID_USB_SET_SAMPLE_INFO));
    ASSERT_NE(job, nullptr);
    // The job carries step 3 for -12 dB, with program 0 and loop 0 of the picked item.
    EXPECT_EQ(job->m_info.m_wVolume, 3);
    EXPECT_EQ(job->m_info.m_wProgram, 0);
    EXPECT_EQ(job->m_info.m_wID, 0);
}

TEST_F(CommandsTest, RenumberOverAnExistingNumberLeavesOneProgram)
{
    GUIController& c = Controller();
    // Stale cached WAVs for both the source and the target number must be gone after the renumber.
    CacheEntries cache(c.m_tempPaths);
    const wxString stale2 = cache.Loop(2, 0, m_link).GetWAVPath();
    const wxString stale7 = cache.Loop(7, 0, m_link).GetWAVPath();
    Touch(stale2);
    Touch(stale7);

    ScriptedPrompts prompts;
    // The prompt shows numbers one-based, so 8 means program 7, which already exists and needs the
    // overwrite question.
    prompts.Number(8, "Change Program Number").Yes("Confirm Replace Program");
    Pick(Arranger(2));
    Command(ID_PROGRAMMENURENUMBER);
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_EQ(prompts.Asked()[1].text, "OK to overwrite Program 8?");

    EXPECT_FALSE(Arranger(2).IsOk());
    ASSERT_TRUE(Arranger(7).IsProgramFile());
    // Only program 7 remains: the moved program replaced the old P-08.
    EXPECT_EQ(Arranger().GetProgramCount(), 1);
    EXPECT_FALSE(wxFileExists(File(2)));
    const CProgramFile moved = ReadFile(File(7));
    EXPECT_EQ(moved.m_nProgramNumber, 7);
    EXPECT_STREQ(moved.GetSampleFile(1).m_cInfo.m_szLoopName, "Snare");
    EXPECT_EQ(Arranger(7).GetProgramXMLPath(), File(7));
    EXPECT_FALSE(wxFileExists(stale2));
    EXPECT_FALSE(wxFileExists(stale7));
}

TEST_F(CommandsTest, DuplicateAndRenumberDoNothingOnTheirOwnNumberOrCancel)
{
    struct Case {
        int command;
        long answer;
    };
    // 3 is the picked program's own number (index 2) and -1 cancels. Neither changes anything.
    for (const Case& one : {Case{ID_PROGRAMMENUDUPLICATE, 3}, Case{ID_PROGRAMMENUDUPLICATE, -1},
                            Case{ID_PROGRAMMENURENUMBER, 3}, Case{ID_PROGRAMMENURENUMBER, -1}}) {
        ScriptedPrompts prompts;
        prompts.Number(one.answer);
        Pick(Arranger(2));
        Command(one.command);
        EXPECT_EQ(Arranger().GetProgramCount(), 2) << one.command << " " << one.answer;
        EXPECT_TRUE(wxFileExists(File(2)));
    }
    // A duplicate to a free number keeps the source.
    ScriptedPrompts prompts;
    // 5 is index 4, so the copy lands in P-05.vtp as program 4.
    prompts.Number(5);
    Pick(Arranger(2));
    Command(ID_PROGRAMMENUDUPLICATE);
    EXPECT_EQ(Arranger().GetProgramCount(), 3);
    EXPECT_EQ(ReadFile(File(4)).m_nProgramNumber, 4);
    EXPECT_TRUE(wxFileExists(File(2)));
}

TEST_F(CommandsTest, DeletingTheLastLoopRemovesTheProgramFileFolderAndItem)
{
    ScriptedPrompts prompts;
    // The first delete is answered No and the second Yes.
    prompts.No("Confirm Erase Sample").Yes("Confirm Erase Sample");
    Pick(Arranger(7, 0));
    Command(wxID_DELETE);
    EXPECT_TRUE(Arranger(7, 0).IsOk());
    EXPECT_TRUE(wxFileExists(File(7)));

    Pick(Arranger(7, 0));
    Command(wxID_DELETE);
    EXPECT_EQ(prompts.Asked()[1].text, "OK to delete Program 8 Loop A?");
    // Loop A was program 7's only loop, so its file, folder and item all go.
    EXPECT_FALSE(Arranger(7).IsOk());
    EXPECT_FALSE(wxFileExists(File(7)));
    EXPECT_FALSE(wxDirExists(m_link + "/P-08"));
    EXPECT_TRUE(Arranger(2).IsOk());

    // A loop of a program that keeps others leaves the program.
    prompts.Yes("Confirm Erase Sample");
    Pick(Arranger(2, 1));
    Command(ID_SAMPLEMENUDELETE);
    EXPECT_FALSE(Arranger(2, 1).IsOk());
    EXPECT_TRUE(Arranger(2, 0).IsOk());
    EXPECT_TRUE(ReadFile(File(2)).GetSampleFile(1).m_cInfo.IsEmpty());
}

TEST_F(CommandsTest, DeletingAProgramOnThePCAndOnTheUnit)
{
    ScriptedPrompts prompts;
    // One Yes for the PC program and one for the unit program.
    prompts.Yes("Confirm Erase Program").Yes("Confirm Erase Program");
    Pick(Arranger(7));
    Command(wxID_DELETE);
    EXPECT_FALSE(Arranger(7).IsOk());
    EXPECT_FALSE(wxFileExists(File(7)));
    EXPECT_FALSE(wxDirExists(m_link + "/P-08"));

    Pick(Flash(1));
    Command(wxID_DELETE);
    EXPECT_EQ(prompts.Asked()[1].text, "OK to delete Program 2?");
    // Erasing on the unit is only queued: the controller turns busy and the job follows.
    EXPECT_EQ(Controller().m_busy, BUSY_ERASE);
    USBThread* job = WaitForJob(ID_USB_ERASE_PROGRAM);
    ASSERT_NE(job, nullptr);
}

TEST_F(CommandsTest, ALabelOfOnlySpacesIsRefusedInBothTrees)
{
    GUIController& c = Controller();
    ScriptedPrompts prompts;
    struct Case {
        ProTreeUtils item;
        const char* label;
    };
    // Spaces are refused in both trees, and a slash in the arranger. Each refusal must leave the
    // label unchanged.
    for (const Case& one : {Case{Arranger(2, 0), "   "}, Case{Flash(0, 0), "   "}, Case{Arranger(2, 0), "a/b"}}) {
        const wxString before = one.item.GetTreeCtrl()->GetItemText(one.item.GetId());
        wxTreeEvent event(wxEVT_TREE_END_LABEL_EDIT, one.item.GetTreeCtrl(), one.item.GetId());
        event.SetLabel(one.label);
        if (one.item.GetTreeCtrl() == c.m_pcArranger) {
            c.OnPCARRANGERLabelEdit(event);
        } else {
            c.OnPROBROWSERLabelEdit(event);
        }
        EXPECT_FALSE(event.IsAllowed()) << one.label;
        EXPECT_EQ(one.item.GetTreeCtrl()->GetItemText(one.item.GetId()), before);
    }
    // The reasons come after the editor has gone.
    EXPECT_TRUE(prompts.Asked().empty());
    // The reasons are posted, so they appear only once pending events run.
    EventPump::RunPending();
    ASSERT_EQ(prompts.Asked().size(), 3u);
    EXPECT_EQ(prompts.Asked()[0].title, "Rename");
    EXPECT_STREQ(ReadFile(File(2)).GetSampleFile(0).m_cInfo.m_szLoopName, "Kick");

    // A good name is written to the file and shown.
    wxTreeEvent event(wxEVT_TREE_END_LABEL_EDIT, c.m_pcArranger, Arranger(2, 0).GetId());
    // Trailing spaces are trimmed before the name is written.
    event.SetLabel("Big Kick  ");
    c.OnPCARRANGERLabelEdit(event);
    EXPECT_STREQ(ReadFile(File(2)).GetSampleFile(0).m_cInfo.m_szLoopName, "Big Kick");
    EXPECT_TRUE(c.m_pcArranger->GetItemText(Arranger(2, 0).GetId()).Contains("Big Kick"));
}

TEST_F(CommandsTest, RenamingAPlaylistToAnExistingOneIsRefused)
{
    GUIController& c = Controller();
    wxFileName::Mkdir(Root() + "/Other", wxS_DIR_DEFAULT, 0);
    // The tree is rebuilt so the new "Other" playlist is known.
    ProTreeUtils(c.m_pcArranger).UpdateTree(c.m_playlistRoot);
    ScriptedPrompts prompts;
    wxTreeEvent event(wxEVT_TREE_END_LABEL_EDIT, c.m_pcArranger, Arranger().GetId());
    event.SetLabel("Other");
    c.OnPCARRANGERLabelEdit(event);
    EXPECT_FALSE(event.IsAllowed());
    EventPump::RunPending();
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, "Playlist 'Other' already exists");
    EXPECT_TRUE(wxDirExists(m_link));

    wxTreeEvent rename(wxEVT_TREE_END_LABEL_EDIT, c.m_pcArranger, Arranger().GetId());
    rename.SetLabel("Renamed");
    c.OnPCARRANGERLabelEdit(rename);
    EXPECT_TRUE(rename.IsAllowed());
    // The folder is renamed only when pending events run.
    EventPump::RunPending();
    const wxString renamed = Root() + "/Renamed";
    EXPECT_TRUE(wxFileExists(renamed + "/P-03.vtp"));
    ASSERT_TRUE(ProTreeUtils(c.m_pcArranger).Init(renamed, 2).IsOk());
    EXPECT_EQ(ProTreeUtils(c.m_pcArranger).Init(renamed, 2).GetProgramXMLPath(), renamed + "/P-03.vtp");
    // Restores the original name so TearDown finds and removes the playlist.
    wxRenameFile(renamed, m_link);
}

TEST_F(CommandsTest, SaveAsOverAnExistingProgramLeavesOneAndNoStaleLoop)
{
    GUIController& c = Controller();
    {
        CProgramFile loaded;
        ASSERT_TRUE(ZantWAVLoadProgramXML(File(2).fn_str(), loaded));
        c.SetProgram(&loaded);
    }
    const wxString stale = CacheEntries(c.m_tempPaths).Loop(7, 0, m_link).GetWAVPath();
    Touch(stale);

    ScriptedPrompts prompts;
    // 8 is index 7. Saving over P-08 keeps P-03, so the count stays 2, and the stale cached loop
    // of 7 is removed.
    prompts.Number(8, "Change Program Number").Yes("Confirm Replace Program");
    Command(ID_TOOLSAVEAS);
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_EQ(prompts.Asked()[1].text, "OK to overwrite Program 8?");
    EXPECT_EQ(c.GetEditedProgramNumber(), 7);
    EXPECT_EQ(Arranger().GetProgramCount(), 2);
    ASSERT_TRUE(Arranger(7).IsProgramFile());
    EXPECT_STREQ(Arranger(7).GetProgramFile()->GetSampleFile(1).m_cInfo.m_szLoopName, "Snare");
    const CProgramFile saved = ReadFile(File(7));
    EXPECT_EQ(saved.m_nProgramNumber, 7);
    EXPECT_STREQ(saved.GetSampleFile(0).m_cInfo.m_szLoopName, "Kick");
    EXPECT_FALSE(wxFileExists(stale));
    EXPECT_TRUE(wxFileExists(File(2)));

    // With several playlists the user picks one; no answer stops.
    wxFileName::Mkdir(Root() + "/Other", wxS_DIR_DEFAULT, 0);
    ProTreeUtils(c.m_pcArranger).UpdateTree(c.m_playlistRoot);
    // An empty choice stops the save; then "Other" with 12 saves as index 11.
    prompts.Choice("");
    Command(ID_TOOLSAVEAS);
    EXPECT_EQ(prompts.Asked().back().kind, ScriptedPrompts::Kind::Choice);
    EXPECT_EQ(prompts.Asked().back().text, "Select playlist in which to save Program 8");
    prompts.Choice("Other").Number(12);
    Command(ID_TOOLSAVEAS);
    EXPECT_EQ(ReadFile(Root() + "/Other/P-12.vtp").m_nProgramNumber, 11);

    // The empty program is not saved.
    c.SetProgram(nullptr);
    c.GetProgram()->SetProgramNumber(4);
    Command(ID_TOOLSAVEAS);
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(CommandsTest, F1AndTheHelpToolShowTheControlsText)
{
    GUIController& c = Controller();
    // F1 shows the tip for the focused window, so the focus must have moved before the key.
    c.m_proBrowser->SetFocus();
    EventPump::RunPending();
    ASSERT_EQ(wxWindow::FindFocus(), c.m_proBrowser);
    wxKeyEvent f1(wxEVT_CHAR_HOOK);
    f1.m_keyCode = WXK_F1;
    f1.SetEventObject(m_window->Frame());
    m_window->Frame()->GetEventHandler()->ProcessEvent(f1);
    EXPECT_EQ(c.m_programCommands->LastTip(), HelpTips::TextFor(ID_PROBROWSER));
    EXPECT_TRUE(c.m_programCommands->LastTip().StartsWith("FLASH PLAYLIST VIEW\nShows"));
    ASSERT_NE(c.m_tipWindow, nullptr);
    EventPump::RunPending();
    EXPECT_FALSE(MainWindow::Screenshot(c.m_tipWindow, "help-tip").empty());

    // Sends a help request for an id, optionally at a screen point, and returns the tip it
    // produced.
    auto help = [&](int id, wxPoint where = wxDefaultPosition) {
        wxHelpEvent event(wxEVT_HELP, id, where);
        m_window->Frame()->GetEventHandler()->ProcessEvent(event);
        return c.m_programCommands->LastTip();
    };
    EXPECT_TRUE(help(ID_PROGRAMNUMBERLED).StartsWith("PROGRAM NUMBER SELECTOR"));
    // The whole grid gives the composer's text, whatever part of it.
    EXPECT_TRUE(
        help(wxID_ANY, c.m_programGrid->GetScreenRect().GetPosition() + wxPoint(3, 3)).StartsWith("PROGRAM COMPOSER"));
    const wxString before = c.m_programCommands->LastTip();
    // Asking for the spinner gives the same text as the grid did.
    EXPECT_EQ(help(ID_PROGRAMNUMBERSPINNER), before);

    // The toolbar: the tool under the pointer, from its enter events.
    auto enter = [&](int tool) {
        wxCommandEvent event(wxEVT_TOOL_ENTER, ID_TOOLBAR);
        event.SetInt(tool);
        m_window->Frame()->GetEventHandler()->ProcessEvent(event);
    };
    enter(wxID_REFRESH);
    EXPECT_TRUE(help(ID_TOOLBAR).StartsWith("REFRESH (also F5 key)"));
    enter(wxID_HELP_CONTEXT);
    EXPECT_TRUE(help(ID_TOOLBAR).StartsWith("CONTEXT HELP"));
    enter(-1);
    const wxString last = c.m_programCommands->LastTip();
    // With no tool under the pointer, help on the toolbar repeats the last tip.
    EXPECT_EQ(help(ID_TOOLBAR), last);
}

TEST_F(CommandsTest, ManualsAndWebSiteGoToTheirOpeners)
{
    // The display has no PDF viewer; one is made known, never started.
    delete wxTheMimeTypesManager->Associate(
        wxFileTypeInfo("application/pdf", "true %s", "", "PDF document", "pdf", nullptr));
    RecordingOpener opener;
    MessageBoxRecorder boxes;
    Command(ID_MENUGUIMANUAL);
    // Any message box raised while opening the manual fails the test.
    for (const auto& box : boxes.Boxes()) {
        ADD_FAILURE() << box.message;
    }
    Command(ID_MENUPROMANUAL);
    Command(ID_MENUVISIT);
    // Two documents and one URL must be recorded, in command order.
    ASSERT_EQ(opener.Opens().size(), 3u);
    EXPECT_EQ(opener.Opens()[0].kind, RecordingOpener::Kind::Document);
    EXPECT_TRUE(opener.Opens()[0].argument.EndsWith("/docs/Vortel_Pro_Arranger_User_Guide.pdf"))
        << opener.Opens()[0].argument;
    EXPECT_TRUE(opener.Opens()[1].argument.EndsWith("/docs/Vortel_PRO_MANUAL.pdf"));
    EXPECT_EQ(opener.Opens()[2].kind, RecordingOpener::Kind::URL);
    EXPECT_EQ(opener.Opens()[2].argument, ProgramCommands::WEB_SITE);
}

TEST_F(CommandsTest, NewProgramTakesTheNumberAfterTheUnitsLast)
{
    GUIController& c = Controller();
    Command(ID_TOOLNEWPROGRAM);
    // The unit holds programs 0 to 2, so a new program takes 3 with loop group 0, the custom
    // lengths and no flash item selected.
    EXPECT_EQ(c.GetEditedProgramNumber(), 3);
    EXPECT_EQ(c.m_programNumberSpinner->GetValue(), 3);
    EXPECT_TRUE(c.GetProgram()->IsProgramEmpty());
    EXPECT_EQ(c.m_gridTable->m_nLoopGroup, 0);
    EXPECT_TRUE(std::equal(c.m_customBeatQuarters, c.m_customBeatQuarters + 6, c.m_gridTable->GetCustomBeatQuarters()));
    EXPECT_FALSE(ProTreeUtils(c.m_proBrowser).Init().IsOk());

    // Busy: nothing.
    c.GetProgram()->SetProgramNumber(-1);
    c.SetBusy(BUSY_IMPORT);
    c.OnTOOLNEWPROGRAMClick(*std::make_unique<wxCommandEvent>(wxEVT_MENU, ID_TOOLNEWPROGRAM));
    EXPECT_EQ(c.GetEditedProgramNumber(), -1);
    c.SetBusy(BUSY_NONE);
}

TEST_F(CommandsTest, NewPlaylistMakesTheFirstFreeUnnamedFolder)
{
    GUIController& c = Controller();
    const wxTreeItemId selected = c.m_pcArranger->GetSelection();
    Command(ID_PLAYLISTMENUCREATE);
    EXPECT_TRUE(wxDirExists(Root() + "/unnamed"));
    EXPECT_TRUE(ProTreeUtils(c.m_pcArranger).Init(Root() + "/unnamed").IsPlaylistLink());
    // Creating the folder must not move the arranger's selection.
    EXPECT_EQ(c.m_pcArranger->GetSelection(), selected);
}

TEST_F(CommandsTest, ProtectQueuesForANumberedProgramOnly)
{
    GUIController& c = Controller();
    // Toggling only changes the tool here; the queue stays empty.
    Command(ID_TOOLPROTECT, 1);
    EXPECT_TRUE(c.m_toolBar->GetToolState(ID_TOOLPROTECT));
    EventPump::RunPending();
    EXPECT_EQ(c.m_usbHandler->GetCurrent(), nullptr);

    // Once the program has a number, clearing the tool queues an unprotect job.
    c.GetProgram()->SetProgramNumber(1);
    Command(ID_TOOLPROTECT, 0);
    EXPECT_FALSE(c.m_toolBar->GetToolState(ID_TOOLPROTECT));
    auto* job = static_cast<USBProtectProgramThread*>(WaitForJob(ID_USB_PROTECT_PROGRAM));
    ASSERT_NE(job, nullptr);
    EXPECT_FALSE(job->m_protect);
}

TEST_F(CommandsTest, RefreshEmptiesTheCacheAndReadsTheUnitAgain)
{
    GUIController& c = Controller();
    const wxString cached = CacheEntries(c.m_tempPaths).Loop(0, 0, ProTreeUtils::UNIT_PLAYLIST).GetWAVPath();
    // A cached loop of the unit's program 0 must be deleted by Refresh, which also resets the
    // version and queues a list read.
    Touch(cached);
    Command(wxID_REFRESH);
    EXPECT_FALSE(wxFileExists(cached));
    EXPECT_EQ(c.m_unitVersion, -1);
    ASSERT_NE(WaitForJob(ID_USB_GET_PROGRAM_LIST), nullptr);
    EXPECT_TRUE(m_window->WaitFor([&] { return c.m_unitVersion >= 0; }, "the version read again"));
}

TEST_F(CommandsTest, ImportAllSurvivesAProgramListArrivingMidway)
{
    GUIController& c = Controller();
    ScriptedPrompts prompts;
    prompts.Yes("Confirm Import All Programs");
    Pick(Flash());
    // A list read is queued first: its result rebuilds the tree while the
    // command yields between its jobs.
    c.m_usbHandler->Add(new USBGetProgramListThread);
    Command(ID_PLAYLISTMENUIMPORT);
    EXPECT_EQ(prompts.Asked()[0].text,
              "This will import all 3 saved programs\nIt may take several minutes\nAre you sure?");
    // wxNO_DEFAULT makes No the default button of the confirmation.
    EXPECT_EQ(prompts.Asked()[0].style & wxNO_DEFAULT, wxNO_DEFAULT);
    // Each program is fetched whole, not loaded, and lands in the cache.
    // Jobs are looked at when seen; the outcome is the cached files.
    std::set<int> cached;
    // Every atom job seen must fetch all six loops without loading. The wait ends once programs 0
    // to 2 are cached and the queue is idle, within 60000.
    EXPECT_TRUE(m_window->WaitFor(
        [&] {
            if (USBThread* job = c.m_usbHandler->GetCurrent();
                job != nullptr && job->m_jobId == ID_USB_GET_PROGRAM_ATOM) {
                auto* atom = static_cast<USBGetProgramAtomThread*>(job);
                EXPECT_EQ(atom->m_mask, 63);
                EXPECT_FALSE(atom->m_load);
            }
            for (int n = 0; n < 3; ++n) {
                CProgramFile program;
                program.m_nProgramNumber = n;
                if (c.GetTempPathW(&program).XMLFileExists())
                    cached.insert(n);
            }
            return cached.size() == 3 && c.m_usbHandler->IsIdle() && c.m_usbHandler->GetCurrent() == nullptr;
        },
        "the imports", 60000));
    EXPECT_EQ(cached, (std::set<int>{0, 1, 2}));
}

TEST_F(CommandsTest, SelectionsAndExpansionsAreRemembered)
{
    GUIController& c = Controller();
    // A loop of a PC program: its cached WAV is made from the program file.
    const wxString wav = CacheEntries(c.m_tempPaths).Loop(2, 1, m_link).GetWAVPath();
    ASSERT_FALSE(wxFileExists(wav));
    Pick(Arranger(2, 1));
    EXPECT_TRUE(wxFileExists(wav));
    EXPECT_EQ(c.m_preferences->ReadString(PreferenceKeys::SELECTED_PLAYLIST_PC, ""), m_link);
    EXPECT_EQ(c.m_preferences->ReadInt(PreferenceKeys::SELECTED_PROGRAM_PC, -1), 2);
    EXPECT_EQ(c.m_preferences->ReadInt(PreferenceKeys::SELECTED_LOOP_PC, -1), 1);
    Pick(Arranger(7));
    EXPECT_EQ(c.m_preferences->ReadInt(PreferenceKeys::SELECTED_LOOP_PC, -1), -1);

    Pick(Flash(1, 0));
    EXPECT_EQ(c.m_focusId, ID_PROBROWSER);
    EXPECT_EQ(c.m_preferences->ReadInt(PreferenceKeys::SELECTED_PROGRAM_HW, -1), 1);
    EXPECT_EQ(c.m_preferences->ReadInt(PreferenceKeys::SELECTED_LOOP_HW, -1), 0);
    Pick(Flash(2));
    EXPECT_EQ(c.m_preferences->ReadInt(PreferenceKeys::SELECTED_PROGRAM_HW, -1), 2);
    EXPECT_EQ(c.m_preferences->ReadInt(PreferenceKeys::SELECTED_LOOP_HW, -1), -1);

    // Expanding flash program 2 sets entry 2 of the stored array to 1, and collapsing sets it to
    // 0.
    c.m_proBrowser->Expand(Flash(2).GetId());
    EXPECT_EQ(c.m_preferences->ReadIntArray(PreferenceKeys::EXPANDED_PROGRAMS_HW, 2, 0), 1);
    c.m_proBrowser->Collapse(Flash(2).GetId());
    EXPECT_EQ(c.m_preferences->ReadIntArray(PreferenceKeys::EXPANDED_PROGRAMS_HW, 2, 1), 0);
}

TEST_F(CommandsTest, CollapsingABrowserFolderForgetsItAndEverythingBelow)
{
    GUIController& c = Controller();
    // Folders are stored in folder form.
    const wxString inner = m_link + "/P-08/";
    const wxString outer = m_link + "/";
    ASSERT_TRUE(c.m_pcBrowser->ExpandPath(inner));
    c.m_pcBrowser->GetTreeCtrl()->Expand(c.m_pcBrowser->GetTreeCtrl()->GetSelection());
    wxArrayString stored;
    c.m_preferences->ReadStringArray(PreferenceKeys::EXPANDED_DIRS, stored);
    EXPECT_NE(stored.Index(inner), wxNOT_FOUND);
    EXPECT_NE(stored.Index(outer), wxNOT_FOUND);

    ASSERT_TRUE(c.m_pcBrowser->ExpandPath(m_link));
    // Collapsing the outer folder drops it and the inner one, while the root stays stored.
    c.m_pcBrowser->GetTreeCtrl()->Collapse(c.m_pcBrowser->GetTreeCtrl()->GetSelection());
    stored.clear();
    c.m_preferences->ReadStringArray(PreferenceKeys::EXPANDED_DIRS, stored);
    EXPECT_EQ(stored.Index(inner), wxNOT_FOUND);
    EXPECT_EQ(stored.Index(outer), wxNOT_FOUND);
    EXPECT_NE(stored.Index(Root() + "/"), wxNOT_FOUND);
}

TEST_F(CommandsTest, MenuItemsFollowTheirTools)
{
    GUIController& c = Controller();
    // The update handler must mirror each tool's toggle and enabled state onto its menu item.
    for (int id : {ID_TOOLPROTECT, ID_TOOLPLAY, ID_TOOLLOOP}) {
        for (bool on : {true, false}) {
            c.m_toolBar->ToggleTool(id, on);
            wxUpdateUIEvent event(id);
            c.OnMENUUpdate(event);
            EXPECT_TRUE(event.GetSetChecked()) << id;
            EXPECT_EQ(event.GetChecked(), on) << id;
            EXPECT_EQ(event.GetEnabled(), c.m_toolBar->GetToolEnabled(id)) << id;
        }
    }
    // Paste has no tool.
    wxUpdateUIEvent paste(wxID_PASTE);
    c.OnMENUUpdate(paste);
    // Paste has no tool, so its enabled state is left unset.
    EXPECT_FALSE(paste.GetSetEnabled());
}

TEST_F(CommandsTest, DeleteWithTheGridFocusedEmptiesTheSelectedLoops)
{
    GUIController& c = Controller();
    {
        CProgramFile loaded;
        ASSERT_TRUE(ZantWAVLoadProgramXML(File(2).fn_str(), loaded));
        c.SetProgram(&loaded);
    }
    // The second call adds row 0 to the selection, so both loops are selected.
    c.m_programGrid->SelectRow(1);
    c.m_programGrid->SelectRow(0, true);
    c.m_focusId = ID_PROGRAMGRID;
    Command(wxID_DELETE);
    EXPECT_TRUE(c.GetProgram()->GetSampleFile(0).m_cInfo.IsEmpty());
    EXPECT_TRUE(c.GetProgram()->GetSampleFile(1).m_cInfo.IsEmpty());
    // Emptying happens in the edited program only, with no unit job.
    EXPECT_EQ(c.m_usbHandler->GetCurrent(), nullptr);
}

TEST_F(CommandsTest, DeletingAFolderInTheFileBrowserIsNotDone)
{
    GUIController& c = Controller();
    c.m_pcBrowser->SetPath(m_link + "/P-08");
    c.m_focusId = wxID_TREECTRL;
    ScriptedPrompts prompts;
    Command(ID_DIRMENUDELETE);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    // A folder delete is refused with a message, and the folder stays.
    EXPECT_EQ(prompts.Asked()[0].text, "Directory delete not yet implemented");
    EXPECT_TRUE(wxDirExists(m_link + "/P-08"));

    // Renames in the browser: names that cannot be, or are taken, are
    // refused before the directory control tries.
    wxFFile(m_link + "/P-08/Other.wav", "w").Write("x");
    c.m_pcBrowser->SetPath(m_link + "/P-08/Bass.wav");
    const wxTreeItemId bass = c.m_pcBrowser->GetTreeCtrl()->GetSelection();
    // Blank, slashed and taken names are each refused before the control renames.
    for (const char* label : {"  ", "a/b", "Other.wav"}) {
        wxTreeEvent edit(wxEVT_TREE_END_LABEL_EDIT, c.m_pcBrowser->GetTreeCtrl(), bass);
        edit.SetLabel(label);
        c.m_pcBrowser->GetTreeCtrl()->GetEventHandler()->ProcessEvent(edit);
        EXPECT_FALSE(edit.IsAllowed()) << label;
    }
    EventPump::RunPending();
    // One prompt for the folder, plus one reason for each of the three refused names.
    EXPECT_EQ(prompts.Asked().size(), 4u);
    EXPECT_TRUE(wxFileExists(m_link + "/P-08/Bass.wav"));
    EXPECT_TRUE(wxFileExists(m_link + "/P-08/Other.wav"));

    // A file is deleted after the question.
    c.m_pcBrowser->SetPath(m_link + "/P-08/Bass.wav");
    // A Yes lets the file delete go through.
    prompts.Yes("Confirm Delete File");
    Command(ID_DIRMENUDELETE);
    EXPECT_FALSE(wxFileExists(m_link + "/P-08/Bass.wav"));
}

}  // namespace
