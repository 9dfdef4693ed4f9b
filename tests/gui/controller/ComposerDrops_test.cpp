// Files dropped on the composer, through the drop targets the program
// installs on its loop pads and grid, at the places of real pads and rows,
// under a private display against the emulated unit.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/statbmp.h>
#include <wx/treectrl.h>

#include "BusyCode.h"
#include "DnDHandler.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "MainWindow.h"
#include "ProTreeUtils.h"
#include "ProgramGridTable.h"
#include "ScopedEmulatedUnit.h"
#include "ScratchFolder.h"
#include "USBHandler.h"
#include "UnitSeeder.h"
#include "ZantUSB.h"

namespace {

void Seed()
{
    std::ostringstream out;
    UnitSeeder seeder;
    ASSERT_EQ(seeder.Run(out), UnitSeeder::Result::Seeded) << seeder.error();
    ZantUSBCleanUp();
}

// The unit's program 2 in the composer.
bool LoadUnitProgram(MainWindow& window)
{
    GUIController& c = window.Controller();
    if (!window.WaitForStandby() || !window.WaitFor([&] { return c.FlashTreeHolds(1); }, "the unit's programs") ||
        !window.WaitForJobs()) {
        return false;
    }
    ProTreeUtils(c.m_proBrowser).Init(1).Select();
    c.m_focusId = ID_PROBROWSER;
    c.DoLOADBUTTONClick();
    return window.WaitFor([&] { return c.m_gridTable->m_nProgramNumber == 1 && !c.IsBusy(); }, "program 2") &&
           window.WaitForJobs();
}

// A WAV file made by sox: seconds of a tone in the given format.
wxString MakeWAV(const ScratchFolder& folder, const char* name, const char* format, double seconds)
{
    const wxString path = folder.Path(name);
    const std::string command = "sox -V1 -n " + std::string(format) + " '" + std::string(path.fn_str()) + "' synth " +
                                std::to_string(seconds) + " sine 440 vol 0.5";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

// The length of loop n at 120 BPM: a beat is four beat quarters.
double SecondsAt120(const CProgramFile& program, int loop)
{
    return program.GetSampleFile(loop).m_cInfo.m_wNumBeatQuarters / 4.0 * 0.5;
}

wxPoint Centre(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    return wxPoint(size.x / 2, size.y / 2);
}

// The middle of a grid row in the cell area's (scrolled) coordinates.
wxPoint RowCentre(wxGrid* grid, int row)
{
    const wxRect cell = grid->CellToRect(row, 0);
    wxPoint at;
    grid->CalcScrolledPosition(cell.x + 5, cell.y + cell.height / 2, &at.x, &at.y);
    return at;
}

struct LoopState {
    wxString name;
    wxString wavPath;
    bool empty;
    uint32_t length;
    std::vector<short> samples;

    bool operator==(const LoopState& o) const
    {
        return name == o.name && wavPath == o.wavPath && empty == o.empty && length == o.length && samples == o.samples;
    }
};

LoopState Loop(ProgramGridTable& table, int loop)
{
    const CSampleFile& file = table.GetSampleFile(loop);
    std::vector<short> samples;
    if (file.m_pSampleData != nullptr) {
        samples.assign(file.m_pSampleData, file.m_pSampleData + size_t(file.m_cInfo.m_dwSampleLength) * 2);
    }
    return {table.GetValue(loop, ProgramGridTable::COL_LOOP_NAME), table.GetWAVPath(loop), table.m_bLoopEmpty[loop],
            file.m_cInfo.m_dwSampleLength, samples};
}

bool HasSound(const LoopState& loop)
{
    for (short value : loop.samples) {
        if (value != 0) {
            return true;
        }
    }
    return false;
}

TEST(ComposerDropsTest, AWAVOnAPadOrARowBecomesThatLoop)
{
    ScopedEmulatedUnit unit;
    Seed();
    ScratchFolder folder;
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(LoadUnitProgram(window));
    ProgramGridTable& table = *c.m_gridTable;

    // Pad C: the 44.1 kHz file is converted to the unit's rate and the loop
    // is named after the file.
    const wxString drum = MakeWAV(folder, "Drum Groove.wav", "-r 44100 -c 2 -b 16", SecondsAt120(table, 2));
    ASSERT_TRUE(window.Drop(c.m_LoopPad[2], Centre(c.m_LoopPad[2]), drum));
    LoopState loopC = Loop(table, 2);
    EXPECT_EQ(loopC.name, "Drum Groove");
    EXPECT_EQ(loopC.wavPath, drum);
    EXPECT_FALSE(loopC.empty);
    EXPECT_TRUE(HasSound(loopC));
    EXPECT_NEAR(double(loopC.length), SecondsAt120(table, 2) * 48000.0, 48.0);
    EXPECT_NEAR(table.GetSampleFile(2).m_cInfo.m_wRecTempo, 1200, 2);
    EXPECT_EQ(c.m_gridTable.get(), &table);

    // Grid row E, in the cell area's coordinates, takes the file as loop E.
    wxWindow* cells = c.m_programGrid->GetGridWindow();
    const wxString bass = MakeWAV(folder, "Bass.wav", "-r 48000 -c 2 -b 16", SecondsAt120(table, 4));
    ASSERT_TRUE(window.Drop(cells, RowCentre(c.m_programGrid, 4), bass));
    EXPECT_EQ(Loop(table, 4).name, "Bass");
    EXPECT_FALSE(table.m_bLoopEmpty[4]);
    EXPECT_EQ(Loop(table, 2), loopC);
    MainWindow::Screenshot(window.Frame(), "composer_drops");
    EXPECT_TRUE(window.Close());
}

struct RefusedCase {
    const char* format;
    double tempoFactor;  // of the 120 BPM length
    const char* says;
};

TEST(ComposerDropsTest, ARefusedWAVSaysWhyAndChangesNothing)
{
    ScopedEmulatedUnit unit;
    Seed();
    ScratchFolder folder;
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(LoadUnitProgram(window));
    ProgramGridTable& table = *c.m_gridTable;

    const RefusedCase cases[] = {
        {"-r 48000 -c 1 -b 16", 1.0, "16 bit stereo WAV format only"},
        {"-r 48000 -c 2 -b 8", 1.0, "16 bit stereo WAV format only"},
        // 480 BPM.
        {"-r 48000 -c 2 -b 16", 0.25, "Tempo out of range (60-240 BPM)"},
    };
    for (const RefusedCase& refused : cases) {
        SCOPED_TRACE(refused.format);
        const LoopState before = Loop(table, 0);
        const wxString path =
            MakeWAV(folder, "Refused.wav", refused.format, SecondsAt120(table, 0) * refused.tempoFactor);
        ASSERT_TRUE(window.Drop(c.m_LoopPad[0], Centre(c.m_LoopPad[0]), path));
        EXPECT_EQ(window.Status(2), refused.says);
        EXPECT_TRUE(Loop(table, 0) == before);
    }

    // While a SAVE job holds the program nothing is dropped on it.
    const LoopState before = Loop(table, 1);
    const wxString good = MakeWAV(folder, "Good.wav", "-r 48000 -c 2 -b 16", SecondsAt120(table, 1));
    c.SetBusy(BUSY_SAVE);
    ASSERT_TRUE(c.IsProgramHeldByJob());
    ASSERT_TRUE(window.Drop(c.m_LoopPad[1], Centre(c.m_LoopPad[1]), good));
    EXPECT_EQ(window.Status(2), "The program is being saved to the unit; it cannot be changed now");
    EXPECT_TRUE(Loop(table, 1) == before);
    c.SetBusy(BUSY_NONE);

    // Below the last row nothing is dropped.
    wxWindow* cells = c.m_programGrid->GetGridWindow();
    EXPECT_FALSE(window.Drop(cells, wxPoint(5, cells->GetClientSize().y - 1), good));
    EXPECT_TRUE(Loop(table, 1) == before);
    EXPECT_TRUE(window.Close());
}

TEST(ComposerDropsTest, AProgramFileOnTheGridLoadsAndAMissingOneOnTheFlashPlaylistIsIgnored)
{
    ScopedEmulatedUnit unit;
    Seed();
    ScratchFolder folder;
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(window.WaitForStandby());
    ASSERT_TRUE(window.WaitFor([&] { return c.FlashTreeHolds(2); }, "the unit's programs"));
    ASSERT_TRUE(window.WaitForJobs());
    ASSERT_EQ(c.m_gridTable->m_nProgramNumber, -1);

    // As a drag out of the flash playlist leaves it: the program selected,
    // its file (made for the drag) dropped.
    ProTreeUtils(c.m_proBrowser).Init(2).Select();
    c.m_focusId = ID_PROBROWSER;
    const wxString file = folder.Path("P-03.vtp");
    wxWindow* cells = c.m_programGrid->GetGridWindow();
    ASSERT_TRUE(window.Drop(cells, RowCentre(c.m_programGrid, 0), file));
    ASSERT_TRUE(window.WaitFor([&] { return c.m_gridTable->m_nProgramNumber == 2 && !c.IsBusy(); }, "program 3"));
    ASSERT_TRUE(window.WaitForJobs());

    // On the flash playlist a program file that does not exist is ignored.
    wxTreeCtrl* tree = c.m_proBrowser;
    const wxTreeItemId item = tree->GetSelection();
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
    const unsigned programs = tree->GetChildrenCount(tree->GetRootItem(), true);
    const wxString shown = window.Status(2);
    ASSERT_TRUE(window.Drop(tree, rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2), file));
    EXPECT_EQ(window.Status(2), shown);
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem(), true), programs);
    EXPECT_EQ(c.m_gridTable->m_nProgramNumber, 2);
    EXPECT_TRUE(c.m_usbHandler->IsIdle());
    EXPECT_TRUE(window.Close());
}

}  // namespace
