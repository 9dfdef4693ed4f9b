#pragma once

// The whole program against a seeded emulated unit, a PC playlist in the
// private home and a folder of files for the file browser, with a recording
// runner in place of the platform's drag. Shared by the drag tests.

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

inline wxString Contents(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString text;
    EXPECT_TRUE(file.IsOpened() && file.ReadAll(&text, wxConvISO8859_1)) << path;
    return text;
}

inline bool IsLink(const wxString& path)
{
    return wxFileName::Exists(path, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW);
}

// A WAV file made by sox: seconds of a tone, 16-bit stereo.
inline wxString MakeWAV(const wxString& path, double seconds)
{
    const std::string command = "sox -V1 -n -r 48000 -c 2 -b 16 '" + std::string(path.fn_str()) + "' synth " +
                                std::to_string(seconds) + " sine 440 vol 0.5";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

// The demo set (programs 0 to 2) and program 4, whose loop B is named so
// that a careless file name would leave its folder.
inline void SeedUnit()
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
                // The flash playlist takes the mouse once the unit is seen
                // connected.
                return c.IsStandbyMode() && c.FlashTreeHolds(4) && c.m_proBrowser->IsEnabled() &&
                       ProTreeUtils(c.m_pcArranger).Init(m_link).IsOk();
            },
            "the unit's programs and the playlist"));
        ASSERT_TRUE(m_window->WaitForJobs());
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
               m_window->WaitForJobs();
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
