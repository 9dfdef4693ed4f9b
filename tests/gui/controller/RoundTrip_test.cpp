// The unit's programs backed up into a PC playlist and restored from it, both
// by drags out of one tree onto the other: the trees' own begin-drag events,
// a runner in place of the platform's drag that hands the dragged path to the
// other tree's drop target at a real item, against the emulated unit whose
// flash the test reads back.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/treectrl.h>

#include "DragSourcesFixture.h"
#include "FlashDropSupport.h"
#include "ScreenGrab.h"
#include "ScriptedPrompts.h"

using namespace flashdrops;

namespace {

// Every loop of a program as the unit keeps it: its record and its samples.
using UnitProgram = std::vector<UnitFlash::Loop>;

UnitProgram ProgramOf(const UnitFlash& flash, int p)
{
    UnitProgram loops;
    for (int n = 0; n < UnitFlash::LOOPS; ++n) {
        loops.push_back(flash.loop(p, n));
    }
    return loops;
}

bool Same(const UnitProgram& a, const UnitProgram& b)
{
    for (size_t n = 0; n < a.size(); ++n) {
        if (a[n].record != b[n].record || a[n].samples != b[n].samples) {
            return false;
        }
    }
    return a.size() == b.size();
}

// A program of the playlist's making sent through the device library.
void SendProgram(const ScratchFolder& scratch, int number, unsigned seed, const stCustomGroup& lengths)
{
    const wxString path = scratch.Path(wxString::Format("seed-%d.vtp", number));
    WriteProgram(path, number, seed, lengths);
    CProgramFile program;
    ASSERT_TRUE(ZantWAVLoadProgramXML(path.fn_str(), program)) << ZantWAVGetLastError();
    EXPECT_TRUE(ZantUSBSendProgram(program, 63)) << ZantUSBGetLastError();
    CSampleMemoryAllocator::FreeSampleData(program);
}

class RoundTripTest : public testing::Test {
protected:
    // Programs 2, 5 and 10 hold all the sound they can, in the custom
    // group; program 5 is protected.
    const std::vector<int> m_numbers = {1, 4, 9};
    const int m_protected = 4;

    void SetUp() override
    {
        ASSERT_TRUE(ZantUSBSetCustomLoopGroup(FULL_CUSTOM)) << ZantUSBGetLastError();
        for (int number : m_numbers) {
            SendProgram(m_scratch, number, unsigned(number * 13 + 5), FULL_CUSTOM);
        }
        ASSERT_TRUE(ZantUSBProtectProgram(m_protected, true)) << ZantUSBGetLastError();
        ZantUSBCleanUp();
        const UnitFlash flash = ReadFlash(m_unit);
        for (int number : m_numbers) {
            m_original[number] = ProgramOf(flash, number);
            for (const UnitFlash::Loop& loop : m_original[number]) {
                ASSERT_FALSE(loop.samples.empty()) << "program " << number + 1;
            }
        }
        ASSERT_TRUE(flash.is_protected(m_protected));

        m_window = std::make_unique<MainWindow>();
        GUIController& c = m_window->Controller();
        ASSERT_TRUE(Started(*m_window));
        // The playlist the backup replaces holds a program the unit lacks.
        m_playlist = MakePlaylist(c, "Round Trip", {20}, SHORT_CUSTOM);
        auto runner = std::make_unique<RecordingRunner>(c);
        m_runner = runner.get();
        c.m_dndHandler->SetDragRunner(std::move(runner));
    }

    void TearDown() override
    {
        if (m_window) {
            EXPECT_TRUE(m_window->Close());
        }
        wxFileName::Rmdir(m_playlist, wxPATH_RMDIR_RECURSIVE);
    }

    // The tree's begin-drag event for the item, through its handler chain;
    // the runner drops the dragged path on the target at the item's place,
    // and the events the drop queued run as the event loop runs them once
    // the drag is over.
    void Drag(wxTreeCtrl* from, const wxTreeItemId& item, wxTreeCtrl* onto, const wxTreeItemId& at)
    {
        ASSERT_TRUE(item.IsOk());
        m_runner->DropOn(onto, MainWindow::ItemCentre(onto, at));
        const size_t before = m_runner->m_drags.size();
        wxTreeEvent event(wxEVT_TREE_BEGIN_DRAG, from, item);
        event.SetPoint(MainWindow::ItemCentre(from, item));
        event.Veto();
        from->GetEventHandler()->ProcessEvent(event);
        ASSERT_EQ(m_runner->m_drags.size(), before + 1);
        EXPECT_TRUE(m_runner->m_dropped);
        wxTheApp->ProcessPendingEvents();
    }

    void Restore()
    {
        GUIController& c = m_window->Controller();
        const wxTreeItemId playlist = ProTreeUtils(c.m_pcArranger).Init(m_playlist).GetId();
        Drag(c.m_pcArranger, playlist, c.m_proBrowser, UnitPlaylistItem(c));
    }

    wxString ProgramFile(int number) const { return m_playlist + wxString::Format("/P-%02d.vtp", number + 1); }

    ScopedEmulatedUnit m_unit;
    ScratchFolder m_scratch;
    std::map<int, UnitProgram> m_original;
    std::unique_ptr<MainWindow> m_window;
    RecordingRunner* m_runner = nullptr;
    wxString m_playlist;
};

TEST_F(RoundTripTest, TheUnitsProgramsComeBackByteForByte)
{
    GUIController& c = m_window->Controller();

    // Backup: the unit's playlist dragged onto the PC playlist.
    {
        ScriptedPrompts prompts;
        prompts.Yes("Confirm Backup Playlist");
        Drag(c.m_proBrowser, UnitPlaylistItem(c), c.m_pcArranger,
             ProTreeUtils(c.m_pcArranger).Init(m_playlist).GetId());
        ASSERT_TRUE(m_window->WaitFor([&] { return wxFileExists(ProgramFile(9)) && !wxFileExists(ProgramFile(20)); },
                                      "the backup", 120000));
        ASSERT_TRUE(m_window->WaitForJobs());
        EXPECT_EQ(prompts.Asked().size(), 1u) << "no failure reported";
    }
    const UnitFlash backedUp = ReadFlash(m_unit);
    for (int number : m_numbers) {
        ExpectUnitHolds(backedUp, ProgramFile(number));
    }
    EXPECT_EQ(FolderBytes(m_playlist.ToStdString()).size(), m_numbers.size());
    const auto playlistFiles = FolderBytes(m_playlist.ToStdString());

    // Behind the program's back the unit gets other programs; the
    // protected one cannot be overwritten.
    SendProgram(m_scratch, 1, 777, SHORT_CUSTOM);
    SendProgram(m_scratch, 30, 778, SHORT_CUSTOM);
    ASSERT_TRUE(ZantUSBEraseProgram(9)) << ZantUSBGetLastError();
    ASSERT_FALSE(Same(ProgramOf(ReadFlash(m_unit), 1), m_original[1]));

    // A restore onto the unit with the program still protected would stop
    // half-way (the erase keeps it and the unit refuses its replacement):
    // it is refused before anything is asked or erased.
    const UnitFlash before = ReadFlash(m_unit);
    {
        ScriptedPrompts prompts;
        Restore();
        ASSERT_TRUE(m_window->WaitFor([&] { return prompts.Asked().size() == 1; }, "the refusal told"));
        const ScriptedPrompts::Question& told = prompts.Asked()[0];
        EXPECT_EQ(told.kind, ScriptedPrompts::Kind::Say);
        EXPECT_TRUE(told.text.StartsWith("Playlist Round Trip was not restored: program 5 is protected")) << told.text;
    }
    ASSERT_TRUE(m_window->WaitForJobs());
    UnitFlash flash = ReadFlash(m_unit);
    for (int p : {1, 4, 9, 30}) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(Same(ProgramOf(flash, p), ProgramOf(before, p)));
    }
    EXPECT_TRUE(flash.is_protected(4));

    // Its protection removed and the lists refreshed (F5), the same restore
    // brings every program back.
    ASSERT_TRUE(ZantUSBProtectProgram(m_protected, false)) << ZantUSBGetLastError();
    {
        wxCommandEvent refresh(wxEVT_MENU, wxID_REFRESH);
        m_window->Frame()->GetEventHandler()->ProcessEvent(refresh);
    }
    ASSERT_TRUE(m_window->WaitFor([&] { return !c.m_protected[m_protected] && c.FlashTreeHolds(30); },
                                  "the unit's lists read again", 30000));
    ASSERT_TRUE(m_window->WaitForJobs());
    {
        ScriptedPrompts prompts;
        prompts.Yes("Confirm Restore Playlist");
        Restore();
        ASSERT_TRUE(m_window->WaitFor([&] { return c.FlashTreeHolds(9) && c.FlashTreeHolds(4); },
                                      "the restored programs", 120000));
        ASSERT_TRUE(m_window->WaitForJobs());
        ASSERT_EQ(prompts.Asked().size(), 1u) << "no failure reported";
        EXPECT_TRUE(prompts.Asked()[0].text.StartsWith("This will replace all ")) << prompts.Asked()[0].text;
    }
    flash = ReadFlash(m_unit);
    for (int p = 0; p < UnitFlash::PROGRAMS; ++p) {
        SCOPED_TRACE(p + 1);
        if (m_original.count(p) != 0) {
            EXPECT_TRUE(Same(ProgramOf(flash, p), m_original[p]));
        } else {
            EXPECT_TRUE(UnitProgramEmpty(flash, p));
        }
        // A playlist's program carries no protection.
        EXPECT_FALSE(flash.is_protected(p));
    }
    EXPECT_EQ(flash.custom_group(), (std::array<uint8_t, 6>{64, 32, 32, 16, 16, 8}));
    EXPECT_TRUE(FolderBytes(m_playlist.ToStdString()) == playlistFiles);
    EXPECT_EQ(ProTreeUtils(c.m_proBrowser).Init().GetProgramCount(), 3);
    // The trees were filled anew: the toolkit lays them out before drawing.
    m_window->Frame()->SendSizeEvent();
    ScreenGrab::Settle();
    EXPECT_FALSE(MainWindow::Screenshot(m_window->Frame(), "round_trip_restored").empty());
}

}  // namespace
