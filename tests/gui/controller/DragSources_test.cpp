// Drags out of the three trees, started the way the tree starts them (a
// begin-drag event for a real item, through the tree's handler chain),
// against a seeded emulated unit, a PC playlist in the private home and WAV
// files made by sox. A recording runner stands in for the platform's drag
// and can hand the path to a real drop target of the program.
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/defs.h>
#include <wx/dirctrl.h>
#include <wx/dnd.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/statbmp.h>
#include <wx/treectrl.h>

#include "DemoProgram.h"
#include "DnDHandler.h"
#include "DragRunner.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "MainWindow.h"
#include "ProTreeUtils.h"
#include "ProgramGridTable.h"
#include "ProgramTreeFixture.h"
#include "SafeFileName.h"
#include "ScopedEmulatedUnit.h"
#include "ScratchFolder.h"
#include "TempPath.h"
#include "USBHandler.h"
#include "UnitDragMarker.h"
#include "UnitSeeder.h"
#include "ZantUSB.h"
#include "ZantWAV.h"

namespace {

// What the runner saw when a drag started.
struct Drag {
    wxWindow* source;
    wxString path;
    bool existed;
    int loopMask;
};

// Records each drag and, when a target is set, drops the path on it at the
// chosen point, as the user's drop reaches the program.
class RecordingRunner : public DragRunner {
public:
    explicit RecordingRunner(GUIController& c) : m_c(c) {}

    void Run(wxWindow& source, const wxString& path) override
    {
        m_drags.push_back({&source, path, wxFileExists(path) || wxDirExists(path), m_c.m_loopMask});
        if (m_target != nullptr) {
            auto* target = dynamic_cast<wxFileDropTarget*>(m_target->GetDropTarget());
            ASSERT_NE(target, nullptr);
            wxArrayString paths;
            paths.Add(path);
            m_dropped = target->OnDropFiles(m_at.x, m_at.y, paths);
        }
    }

    void DropOn(wxWindow* target, wxPoint at)
    {
        m_target = target;
        m_at = at;
    }

    std::vector<Drag> m_drags;
    bool m_dropped = false;

private:
    GUIController& m_c;
    wxWindow* m_target = nullptr;
    wxPoint m_at;
};

wxString Contents(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString text;
    EXPECT_TRUE(file.IsOpened() && file.ReadAll(&text, wxConvISO8859_1)) << path;
    return text;
}

bool IsLink(const wxString& path)
{
    return wxFileName::Exists(path, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW);
}

// A WAV file made by sox: seconds of a tone, 16-bit stereo.
wxString MakeWAV(const wxString& path, double seconds)
{
    const std::string command = "sox -V1 -n -r 48000 -c 2 -b 16 '" + std::string(path.fn_str()) + "' synth " +
                                std::to_string(seconds) + " sine 440 vol 0.5";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

// The demo set (programs 0 to 2) and program 4, whose loop B is named so
// that a careless file name would leave its folder.
void SeedUnit()
{
    std::ostringstream out;
    UnitSeeder seeder;
    ASSERT_EQ(seeder.Run(out), UnitSeeder::Result::Seeded) << seeder.error();
    float rate = 0.0f;
    ASSERT_TRUE(ZantUSBGetSampleRate(rate)) << ZantUSBGetLastError();
    DemoProgram four(4, 1, 120.0,
                     {DemoLoop("Kick 120", DemoLoop::Voice::Kick, DemoLoop::ONE_SHOT, false, 0),
                      DemoLoop("../x", DemoLoop::Voice::Snare, DemoLoop::ONE_SHOT, false, 0)});
    std::string why;
    ASSERT_TRUE(four.Build(rate * 0.5, why)) << why;
    ASSERT_TRUE(ZantUSBSendProgram(four.program(), 63)) << ZantUSBGetLastError();
    ZantUSBCleanUp();
}

class DragSourcesTest : public testing::Test {
protected:
    void SetUp() override
    {
        SeedUnit();
        m_link = ProTreeUtils::PlaylistRoot().GetPath() + wxFILE_SEP_PATH + "Live Set";
        wxFileName::Mkdir(m_link, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteProgramFile(m_link + "/P-03.vtp", 2, {{0, "Kick"}, {1, "../x"}});
        WriteProgramFile(m_link + "/P-08.vtp", 7, {{0, "Bass"}});

        m_window = std::make_unique<MainWindow>();
        GUIController& c = m_window->Controller();
        ASSERT_TRUE(m_window->WaitFor(
            [&] {
                return c.IsStandbyMode() && c.FlashTreeHolds(4) && ProTreeUtils(c.m_pcArranger).Init(m_link).IsOk();
            },
            "the unit's programs and the playlist"));
        ASSERT_TRUE(Idle());
        auto runner = std::make_unique<RecordingRunner>(c);
        m_runner = runner.get();
        c.m_dndHandler->SetDragRunner(std::move(runner));
    }

    void TearDown() override
    {
        if (m_window) {
            EXPECT_TRUE(m_window->Close());
        }
        wxFileName::Rmdir(m_link, wxPATH_RMDIR_RECURSIVE);
    }

    GUIController& Controller() { return m_window->Controller(); }

    bool Idle()
    {
        GUIController& c = Controller();
        return m_window->WaitFor(
            [&] { return c.m_usbHandler->IsIdle() && c.m_usbHandler->GetCurrent() == nullptr && !c.IsBusy(); },
            "the job queue to finish");
    }

    // The tree raises its begin-drag event for the item; it travels up the
    // windows to the frame's handler chain. Returns the drags it started,
    // with the events the drop queued run as the event loop runs them once
    // the drag is over.
    std::vector<Drag> BeginDrag(wxTreeCtrl* tree, const wxTreeItemId& item)
    {
        EXPECT_TRUE(item.IsOk());
        const size_t before = m_runner->m_drags.size();
        wxTreeEvent event(wxEVT_TREE_BEGIN_DRAG, tree, item);
        wxRect rect;
        if (tree->GetBoundingRect(item, rect, true)) {
            event.SetPoint(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
        }
        event.Veto();
        tree->GetEventHandler()->ProcessEvent(event);
        EXPECT_FALSE(event.IsAllowed()) << "the tree must not start its own drag";
        wxTheApp->ProcessPendingEvents();
        return std::vector<Drag>(m_runner->m_drags.begin() + before, m_runner->m_drags.end());
    }

    // LOAD of the unit's program, which puts it and its loops in the cache.
    bool LoadUnitProgram(int number)
    {
        GUIController& c = Controller();
        ProTreeUtils(c.m_proBrowser).Init(number).Select();
        c.m_focusId = ID_PROBROWSER;
        c.DoLOADBUTTONClick();
        return m_window->WaitFor([&] { return c.m_gridTable->m_nProgramNumber == number && !c.IsBusy(); },
                                 "the program in the composer") &&
               Idle();
    }

    // The file browser's item of the path.
    wxTreeItemId BrowserItem(const wxString& path)
    {
        GUIController& c = Controller();
        c.m_pcBrowser->SetPath(path);
        const wxTreeItemId item = c.m_pcBrowser->GetTreeCtrl()->GetSelection();
        EXPECT_EQ(c.m_pcBrowser->GetPath(), path);
        return item;
    }

    ScopedEmulatedUnit m_unit;
    // Made before the window, so the file browser reads it when it first
    // opens it.
    ScratchFolder m_files;
    wxString m_link;
    std::unique_ptr<MainWindow> m_window;
    RecordingRunner* m_runner = nullptr;
};

TEST_F(DragSourcesTest, TheFlashPlaylistDragsTheMarkerProgramFilesAndCachedLoops)
{
    GUIController& c = Controller();
    wxTreeCtrl* tree = c.m_proBrowser;
    const wxString cacheDir = TempPath::GetTempPathDir();
    ASSERT_FALSE(cacheDir.empty());

    // The unit's playlist travels as the absolute marker path, never as the
    // bare link that the platform's file list would lose.
    std::vector<Drag> drags = BeginDrag(tree, ProTreeUtils(tree).Init(ProTreeUtils::UNIT_PLAYLIST).GetId());
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].path, UnitDragMarker::GetPath());
    EXPECT_TRUE(wxFileName(drags[0].path).IsAbsolute());
    EXPECT_EQ(drags[0].source, tree);

    // Not cached yet: the program's drag starts with a path that does not
    // exist; its loop is not dragged at all.
    drags = BeginDrag(tree, ProTreeUtils(tree).Init(4).GetId());
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].path, wxFileName(cacheDir, "P-05.vtp").GetFullPath());
    EXPECT_FALSE(drags[0].existed);
    EXPECT_EQ(tree->GetSelection(), ProTreeUtils(tree).Init(4).GetId());
    EXPECT_TRUE(BeginDrag(tree, ProTreeUtils(tree).Init(4, 0).GetId()).empty());
    EXPECT_EQ(c.m_loopMask, 0);

    ASSERT_TRUE(LoadUnitProgram(4));
    ProTreeUtils program(tree);
    program.Init(4);
    const wxString cachedProgram = c.GetTempPathW(program.GetProgramFile()).GetXMLPath();
    ASSERT_TRUE(wxFileExists(cachedProgram));

    // A link left where the copy goes is replaced, not written through.
    ScratchFolder outside;
    const wxString copy = wxFileName(cacheDir, "P-05.vtp").GetFullPath();
    unlink(copy.fn_str());
    ASSERT_EQ(symlink(outside.Path("victim.vtp").fn_str(), copy.fn_str()), 0);
    drags = BeginDrag(tree, program.GetId());
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].path, copy);
    EXPECT_TRUE(drags[0].existed);
    EXPECT_FALSE(IsLink(copy));
    EXPECT_FALSE(wxFileExists(outside.Path("victim.vtp")));
    EXPECT_EQ(Contents(copy), Contents(cachedProgram));

    // Cached loops travel as copies named after the loop, inside the cache
    // folder whatever the name holds.
    const struct {
        int loop;
        const char* file;
    } loops[] = {{0, "Kick 120.wav"}, {1, "_._x.wav"}};
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.file);
        ProTreeUtils item(tree);
        item.Init(4, loop.loop);
        drags = BeginDrag(tree, item.GetId());
        ASSERT_EQ(drags.size(), 1u);
        EXPECT_EQ(drags[0].path, wxFileName(cacheDir, loop.file).GetFullPath());
        EXPECT_EQ(Contents(drags[0].path), Contents(c.GetTempPathW(item.GetSampleInfo(), "Vortel Pro").GetWAVPath()));
        EXPECT_EQ(c.m_loopMask, 0);
    }
    EXPECT_FALSE(wxFileExists(wxFileName(cacheDir).GetPath() + "/x.wav"));
    MainWindow::Screenshot(m_window->Frame(), "drag_from_flash_playlist");
}

TEST_F(DragSourcesTest, TheFileBrowserDragsWAVFilesOnly)
{
    GUIController& c = Controller();
    wxTreeCtrl* tree = c.m_pcBrowser->GetTreeCtrl();
    const ScratchFolder& folder = m_files;
    folder.MakeDir("Sub");
    const int quartersA = c.m_gridTable->GetBeatQuarters()[0];
    const wxString groove = MakeWAV(folder.Path("Groove.wav"), quartersA / 4.0 * 0.5);
    wxFFile(folder.Path("Fake.wav"), "w").Write("not a WAV file");

    const struct {
        wxString path;
        bool dragged;
    } cases[] = {{folder.Path("Sub"), false}, {folder.Path("Fake.wav"), false}, {groove, true}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.path);
        const wxTreeItemId id = BrowserItem(item.path);
        c.m_pcBrowser->SetPath(folder.Path());
        const std::vector<Drag> drags = BeginDrag(tree, id);
        EXPECT_EQ(c.m_loopMask, 0);
        if (!item.dragged) {
            EXPECT_TRUE(drags.empty());
            continue;
        }
        ASSERT_EQ(drags.size(), 1u);
        EXPECT_EQ(drags[0].path, groove);
        EXPECT_EQ(drags[0].source, tree);
        // The loops the file fits are marked during the drag only.
        EXPECT_NE(drags[0].loopMask & 1, 0);
        EXPECT_EQ(c.m_pcBrowser->GetPath(), groove);
    }
}

TEST_F(DragSourcesTest, TheArrangerDragsFoldersProgramFilesAndLoopFiles)
{
    GUIController& c = Controller();
    wxTreeCtrl* tree = c.m_pcArranger;
    const wxString loopDir = m_link + "/P-03";
    ASSERT_FALSE(wxDirExists(loopDir));

    std::vector<Drag> drags = BeginDrag(tree, ProTreeUtils(tree).Init(m_link).GetId());
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].path, m_link);
    drags = BeginDrag(tree, ProTreeUtils(tree).Init(m_link, 2).GetId());
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].path, m_link + "/P-03.vtp");
    EXPECT_EQ(drags[0].source, tree);

    // A loop becomes a WAV file named after it in the program's loop folder,
    // made from the program file when the cache does not hold it; no loop
    // name leads out of that folder.
    const struct {
        int loop;
        const char* file;
    } loops[] = {{0, "Kick.wav"}, {1, "_._x.wav"}};
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.file);
        ProTreeUtils item(tree);
        item.Init(m_link, 2, loop.loop);
        item.Select();
        TempPath& cached = c.GetTempPathW(item.GetSampleInfo(), m_link);
        unlink(cached.GetWAVPath().fn_str());
        drags = BeginDrag(tree, item.GetId());
        ASSERT_EQ(drags.size(), 1u);
        EXPECT_EQ(drags[0].path, loopDir + "/" + loop.file);
        EXPECT_TRUE(drags[0].existed);
        ASSERT_TRUE(cached.WAVFileExists());
        EXPECT_EQ(Contents(drags[0].path), Contents(cached.GetWAVPath()));
        EXPECT_EQ(c.m_loopMask, 0);
    }
    EXPECT_FALSE(wxFileExists(m_link + "/x.wav"));
    EXPECT_FALSE(wxFileExists(ProTreeUtils::PlaylistRoot().GetPath() + "/x.wav"));

    // A program file that cannot be read any more: the file library says
    // why and nothing is dragged.
    wxFFile(m_link + "/P-08.vtp", "w").Write("<plist>broken");
    CProgramFile probe;
    ASSERT_FALSE(ZantWAVLoadProgramXML(wxString(m_link + "/P-08.vtp").fn_str(), probe));
    const wxString why = ZantWAVGetLastError();
    ASSERT_FALSE(why.empty());
    EXPECT_TRUE(BeginDrag(tree, ProTreeUtils(tree).Init(m_link, 7, 0).GetId()).empty());
    EXPECT_EQ(m_window->Status(2), why);
    EXPECT_FALSE(wxDirExists(m_link + "/P-08"));
    EXPECT_EQ(c.m_loopMask, 0);
}

// The whole way of a loop from the user's disk into the composer: dragged
// out of the file browser and dropped on loop pad C.
TEST_F(DragSourcesTest, AWAVDraggedFromTheBrowserOntoPadCBecomesLoopC)
{
    GUIController& c = Controller();
    ASSERT_TRUE(LoadUnitProgram(1));
    ProgramGridTable& table = *c.m_gridTable;
    const ScratchFolder& folder = m_files;
    const int quartersC = table.GetSampleFile(2).m_cInfo.m_wNumBeatQuarters;
    const wxString wav = MakeWAV(folder.Path("Night Groove.wav"), quartersC / 4.0 * 0.5);

    wxStaticBitmap* pad = c.m_LoopPad[2];
    const wxSize size = pad->GetClientSize();
    m_runner->DropOn(pad, wxPoint(size.x / 2, size.y / 2));
    const std::vector<Drag> drags = BeginDrag(c.m_pcBrowser->GetTreeCtrl(), BrowserItem(wav));
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_TRUE(m_runner->m_dropped);
    EXPECT_NE(drags[0].loopMask & (1 << 2), 0);
    EXPECT_EQ(c.m_loopMask, 0);

    EXPECT_EQ(table.GetValue(2, ProgramGridTable::COL_LOOP_NAME), "Night Groove");
    EXPECT_EQ(table.GetWAVPath(2), wav);
    EXPECT_FALSE(table.m_bLoopEmpty[2]);
    MainWindow::Screenshot(m_window->Frame(), "drag_browser_to_pad");
}

}  // namespace
