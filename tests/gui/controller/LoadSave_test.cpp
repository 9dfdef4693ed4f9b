// LOAD, the two-press SAVE, the custom loop group and playing loops, driven
// through the whole program under a private display against the emulated
// unit.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include "BusyCode.h"
#include "CSampleMemoryAllocator.h"
#include "GUIController.h"
#include "EventPump.h"
#include "GUIIds.h"
#include "LoopPlayer.h"
#include "MainWindow.h"
#include "ProTreeUtils.h"
#include "ProgramGridTable.h"
#include "ScopedEmulatedUnit.h"
#include "ScriptedPrompts.h"
#include "TempPath.h"
#include "USBHandler.h"
#include "UnitDevice.h"
#include "UnitFlash.h"
#include "UnitSeeder.h"
#include "VTProUtils.h"
#include "ZantUSB.h"
#include "ZantWAV.h"
#include "wxLEDNumberCtrl.h"

namespace {

void Seed()
{
    std::ostringstream out;
    UnitSeeder seeder;
    ASSERT_EQ(seeder.Run(out), UnitSeeder::Result::Seeded) << seeder.error();
    ZantUSBCleanUp();
}

// The window up, the unit's three demo programs listed and every follow-up
// read done.
bool StartWithUnit(MainWindow& window)
{
    GUIController& c = window.Controller();
    return window.WaitForStandby() && window.WaitFor(
                                          [&] {
                                              return c.m_usbHandler->IsIdle() &&
                                                     c.m_usbHandler->GetCurrent() == nullptr && !c.IsBusy() &&
                                                     c.FlashTreeHolds(2) && c.m_unitVersion >= 0;
                                          },
                                          "the unit's programs");
}

void Command(MainWindow& window, wxEventType type, int id, int checked = 0)
{
    wxCommandEvent event(type, id);
    event.SetInt(checked);
    window.Frame()->GetEventHandler()->ProcessEvent(event);
}

void Button(MainWindow& window, int id)
{
    Command(window, wxEVT_BUTTON, id);
}

// A spinner moved by the user to value: the control first, then its event.
void Spin(wxSpinButton* spinner, int value)
{
    spinner->SetValue(value);
    wxSpinEvent event(wxEVT_SPIN, spinner->GetId());
    event.SetPosition(value);
    event.SetEventObject(spinner);
    spinner->GetEventHandler()->ProcessEvent(event);
}

void SelectFlashProgram(GUIController& c, int number)
{
    ProTreeUtils(c.m_proBrowser).Init(number).Select();
    c.m_focusId = ID_PROBROWSER;
}

std::vector<short> LoopSamples(const CProgramFile& program, int loop)
{
    const CSampleFile& file = program.GetSampleFile(loop);
    if (file.m_pSampleData == nullptr || file.m_cInfo.IsEmpty()) {
        return {};
    }
    const size_t values = size_t(file.m_cInfo.m_dwBufferLength) * 2;
    return std::vector<short>(file.m_pSampleData, file.m_pSampleData + values);
}

// What the composer shows of a program: its loop records, group and
// samples.
std::vector<std::vector<unsigned char>> Shown(const CProgramFile& program)
{
    std::vector<std::vector<unsigned char>> shown;
    for (int n = 0; n < 6; ++n) {
        std::vector<unsigned char> record(512);
        unsigned char* p = record.data();
        record.resize(size_t(program.SerialiseSample(n, p)));
        record.push_back(program.m_bLoopEmpty[n]);
        shown.push_back(record);
        const std::vector<short> samples = LoopSamples(program, n);
        const auto* bytes = reinterpret_cast<const unsigned char*>(samples.data());
        shown.emplace_back(bytes, bytes + samples.size() * sizeof(short));
    }
    shown.push_back({static_cast<unsigned char>(program.m_nLoopGroup), program.m_bProgramEmpty});
    for (int length : program.m_stCustomGroup.lengths) {
        shown.push_back({static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8)});
    }
    return shown;
}

UnitFlash ReadFlash(const ScopedEmulatedUnit& unit)
{
    UnitFlash flash;
    EXPECT_TRUE(flash.load(unit.FlashFolder()));
    return flash;
}

TEST(LoadSaveTest, LoadsThroughTheCacheAndSavesInTwoPresses)
{
    ScopedEmulatedUnit unit;
    Seed();
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(StartWithUnit(window));
    ProgramGridTable& table = *c.m_gridTable;

    // A miss: the program comes from the unit into the cache, then into
    // the composer.
    SelectFlashProgram(c, 1);
    const TempPath cachedBefore = c.m_tempPaths["Vortel Pro"][TempPath::Key(1)];
    Button(window, ID_LOADBUTTON);
    EXPECT_EQ(c.m_busy, BUSY_LOAD);
    ASSERT_TRUE(window.WaitFor([&] { return table.m_nProgramNumber == 1 && !c.IsBusy(); }, "program 2 loaded"));
    EXPECT_EQ(table.GetValue(0, ProgramGridTable::COL_LOOP_NAME), "Bass 96");
    EXPECT_EQ(table.GetValue(2, ProgramGridTable::COL_LOOP_NAME), "Pad 96");
    EXPECT_TRUE(table.GetSampleFile(3).m_cInfo.IsEmpty());
    EXPECT_EQ(c.m_programNumberSpinner->GetValue(), 1);
    EXPECT_TRUE(c.m_GroupRadio[0]->GetValue());
    EXPECT_TRUE(c.GetTempPathW(&table).XMLFileExists());
    EXPECT_TRUE(wxFileExists(table.GetWAVPath(0)));
    EXPECT_FALSE(wxFileExists(table.GetWAVPath(3)));
    ASSERT_TRUE(window.WaitFor([&] { return c.m_programNumberLED->GetValue() == "P-02"; }, "P-02 on the display"));
    EXPECT_TRUE(ProTreeUtils(c.m_proBrowser).Init(1).IsOk());
    const std::vector<short> bass = LoopSamples(table, 0);
    ASSERT_FALSE(bass.empty());
    // The samples came straight from the job, not from the file: they are
    // what the cache holds all the same.
    {
        CProgramFile cached;
        ASSERT_TRUE(ZantWAVLoadProgramXML(c.GetTempPathW(&table).GetXMLPath().fn_str(), cached));
        EXPECT_EQ(cached.m_nProgramNumber, 1);
        EXPECT_TRUE(Shown(table) == Shown(cached));
        CSampleMemoryAllocator::FreeSampleData(cached);
    }

    // A hit: at once, with no device call.
    ASSERT_TRUE(window.WaitForJobs());
    c.SetProgram(nullptr);
    SelectFlashProgram(c, 1);
    c.DoLOADBUTTONClick();
    EXPECT_EQ(table.m_nProgramNumber, 1);
    EXPECT_FALSE(c.IsBusy());
    EXPECT_TRUE(c.m_usbHandler->IsIdle());
    EXPECT_EQ(c.m_usbHandler->GetCurrent(), nullptr);
    EXPECT_EQ(LoopSamples(table, 0), bass);

    // LOAD while choosing a destination only leaves that mode.
    Button(window, ID_SAVEBUTTON);
    ASSERT_TRUE(c.IsPrimeSaveMode());
    Button(window, ID_LOADBUTTON);
    EXPECT_TRUE(c.IsStandbyMode());

    // Edit, then SAVE twice: destination P-11, protected.
    const int loadedVolume = table.GetSampleFile(1).m_cInfo.m_wVolume;
    table.SetValueAsLong(1, ProgramGridTable::COL_VOLUME, -9);
    const int editedVolume = table.GetSampleFile(1).m_cInfo.m_wVolume;
    ASSERT_NE(editedVolume, loadedVolume);
    Button(window, ID_SAVEBUTTON);
    ASSERT_TRUE(c.IsPrimeSaveMode());
    EXPECT_EQ(window.Status(), "Click SAVE to overwrite program 2, ESC to cancel");
    EXPECT_FALSE(c.m_LoopSpinner[0]->IsEnabled());
    Spin(c.m_programNumberSpinner, 120);
    EXPECT_EQ(c.m_programNumberSpinner->GetValue(), 98);
    Spin(c.m_programNumberSpinner, 10);
    EXPECT_EQ(table.m_nProgramNumber, 10);
    EXPECT_EQ(window.Status(), "Click SAVE to create new program 11, ESC to cancel");
    c.m_toolBar->ToggleTool(ID_TOOLPROTECT, true);
    Button(window, ID_SAVEBUTTON);
    EXPECT_TRUE(c.IsStandbyMode());
    EXPECT_TRUE(c.m_LoopSpinner[0]->IsEnabled());
    EXPECT_EQ(c.m_busy, BUSY_SAVE);

    // Nothing replaces the program while it is being saved.
    SelectFlashProgram(c, 0);
    c.DoLOADBUTTONClick();
    EXPECT_EQ(table.m_nProgramNumber, 10);
    EXPECT_EQ(LoopSamples(table, 0), bass);
    EXPECT_EQ(window.Status(2), "The program is being saved to the unit; it cannot be changed now");

    ASSERT_TRUE(window.WaitFor([&] { return c.FlashTreeHolds(10); }, "P-11 in the flash playlist"));
    ASSERT_TRUE(window.WaitForJobs());
    const UnitFlash flash = ReadFlash(unit);
    EXPECT_TRUE(flash.is_protected(10));
    EXPECT_FALSE(flash.is_protected(1));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(flash.loop(10, i).samples, flash.loop(1, i).samples) << "loop " << i;
    }
    // The unit keeps the loop's sound, without the buffer's tail.
    ASSERT_LE(flash.loop(10, 0).samples.size(), bass.size() * sizeof(short));
    EXPECT_EQ(0, std::memcmp(flash.loop(10, 0).samples.data(), bass.data(), flash.loop(10, 0).samples.size()));
    EXPECT_TRUE(c.m_protected[10]);

    // The SAVE filled the cache: P-11 loads from it as saved.
    c.SetProgram(nullptr);
    SelectFlashProgram(c, 10);
    c.DoLOADBUTTONClick();
    EXPECT_EQ(table.m_nProgramNumber, 10);
    EXPECT_EQ(table.GetSampleFile(1).m_cInfo.m_wVolume, editedVolume);
    EXPECT_TRUE(c.m_toolBar->GetToolState(ID_TOOLPROTECT));
    EXPECT_NE(flash.loop(10, 1).record, flash.loop(1, 1).record);
    EXPECT_TRUE(c.m_usbHandler->IsIdle());

    // A second SAVE there asks first; No keeps the destination choice open.
    {
        ScriptedPrompts prompts;
        prompts.No("Confirm Overwrite Program");
        Button(window, ID_SAVEBUTTON);
        Button(window, ID_SAVEBUTTON);
        ASSERT_EQ(prompts.Asked().size(), 1u);
        EXPECT_EQ(prompts.Asked()[0].text, "OK to overwrite Program 11");
        EXPECT_TRUE(c.IsPrimeSaveMode());
    }
    // ESC takes the spinner back to the program LOAD took.
    c.m_focusId = ID_PROBROWSER;
    Spin(c.m_programNumberSpinner, 20);
    c.Cancel();
    EXPECT_TRUE(c.IsStandbyMode());
    EXPECT_EQ(c.m_programNumberSpinner->GetValue(), 10);

    // A program of a PC playlist: its loops go to the cache of that
    // playlist, and it is never protected.
    const wxString playlist = ProTreeUtils::PlaylistRoot().GetPath() + wxFILE_SEP_PATH + "Live Set";
    ASSERT_TRUE(wxFileName::Mkdir(playlist, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    EXPECT_EQ(table.m_nProgramNumber, 20);
    ASSERT_TRUE(wxCopyFile(c.m_tempPaths["Vortel Pro"][TempPath::Key(10)].GetXMLPath(), playlist + "/P-11.vtp"));
    ProTreeUtils(c.m_pcArranger).UpdateTree(ProTreeUtils::PlaylistRoot());
    ProTreeUtils(c.m_pcArranger).Init(playlist, 10).Select();
    c.SetProgram(nullptr);
    c.m_focusId = ID_PCARRANGER;
    Button(window, ID_LOADBUTTON);
    EXPECT_EQ(table.m_nProgramNumber, 10);
    EXPECT_FALSE(c.m_toolBar->GetToolState(ID_TOOLPROTECT));
    EXPECT_EQ(table.GetWAVPath(0), c.m_tempPaths[playlist][TempPath::Key(10, 0)].GetWAVPath());
    EXPECT_TRUE(wxFileExists(table.GetWAVPath(0)));
    EXPECT_EQ(LoopSamples(table, 0), bass);
    EventPump::RunPending();
    EXPECT_FALSE(MainWindow::Screenshot(window.Frame(), "load-save").empty());

    // A program file that cannot be read says why and changes nothing.
    {
        std::ofstream broken((playlist + "/P-11.vtp").ToStdString());
        broken << "<plist>";
    }
    c.SetProgram(nullptr);
    c.m_focusId = ID_PCARRANGER;
    Button(window, ID_LOADBUTTON);
    EXPECT_EQ(table.m_nProgramNumber, -1);
    EXPECT_FALSE(window.Status(2).empty());

    EXPECT_TRUE(window.Close());
}

TEST(LoadSaveTest, PadsAndGridRowsPlayTheirLoops)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ScopedEmulatedUnit unit;
    Seed();
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(StartWithUnit(window));
    ASSERT_TRUE(c.m_sound->IsAvailable()) << c.m_sound->GetUnavailableReason();
    Command(window, wxEVT_MENU, ID_TOOLPLAY, 1);

    SelectFlashProgram(c, 1);
    c.DoLOADBUTTONClick();
    ASSERT_TRUE(window.WaitFor([&] { return c.m_gridTable->m_nProgramNumber == 1 && !c.IsBusy(); }, "program 2"));

    // Pad C: row 2 is selected and loop C plays.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(c.m_LoopPad[2]);
    click.SetId(c.m_LoopPad[2]->GetId());
    c.m_LoopPad[2]->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(c.m_programGrid->IsInSelection(2, 0));
    EXPECT_EQ(c.m_focusId, ID_PROGRAMGRID);
    EXPECT_TRUE(c.m_sound->IsPlaying()) << c.m_sound->GetLastError();

    // An empty loop has no file: the sound stops.
    c.m_programGrid->ClearSelection();
    c.m_programGrid->SelectRow(4);
    EXPECT_FALSE(c.m_sound->IsPlaying());

    // With the PLAY tool up a row only stops the sound.
    c.Play(c.m_gridTable->GetWAVPath(0));
    EXPECT_TRUE(c.m_sound->IsPlaying());
    Command(window, wxEVT_MENU, ID_TOOLPLAY, 0);
    c.m_programGrid->ClearSelection();
    c.m_programGrid->SelectRow(0);
    EXPECT_FALSE(c.m_sound->IsPlaying());

    // An empty path replays the remembered file, and forgets a file that
    // is gone instead of handing the player an empty name.
    Command(window, wxEVT_MENU, ID_TOOLPLAY, 1);
    c.Play(wxString());
    EXPECT_TRUE(c.m_sound->IsPlaying());
    ASSERT_TRUE(wxRemoveFile(c.m_gridTable->GetWAVPath(0)));
    c.Play(wxString());
    EXPECT_FALSE(c.m_sound->IsPlaying());
    EXPECT_TRUE(window.Close());
}

struct LimitCase {
    int lengths[6];
    int loop;
    int spinTo;
    int expectQuarters;
    int total;
};

TEST(LoadSaveTest, CustomLoopLengthsStayWithinTheirLimits)
{
    ScopedEmulatedUnit unit;
    Seed();
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(StartWithUnit(window));

    // Totals of the three groups as shown.
    c.UpdateLoopGroup(1, c.m_gridTable->GetCustomBeatQuarters());
    EXPECT_EQ(c.m_GroupNameText->GetLabel(), "Group 1");
    EXPECT_EQ(c.CountBeatQuarters(1), 140);
    EXPECT_EQ(c.CountBeatQuarters(2), 119);
    EXPECT_EQ(c.CountBeatQuarters(3), 167);

    // SAVE of the empty program: destination P-01, and erasing it is asked
    // first; No queues nothing.
    Button(window, ID_SAVEBUTTON);
    ASSERT_TRUE(c.IsPrimeSaveMode());
    EXPECT_EQ(c.m_gridTable->m_nProgramNumber, 0);
    EXPECT_EQ(window.Status(), "Click SAVE to overwrite program 1, ESC to cancel");
    {
        ScriptedPrompts prompts;
        prompts.No("Confirm Clear Program");
        Button(window, ID_SAVEBUTTON);
    }
    EXPECT_TRUE(c.IsStandbyMode());
    EXPECT_TRUE(c.m_usbHandler->IsIdle());
    EXPECT_FALSE(c.IsBusy());

    Command(window, wxEVT_MENU, ID_TOOLEDITCUSTOMGROUP, 1);
    ASSERT_TRUE(c.IsEditCustomGroupMode());
    const LimitCase cases[] = {
        {{128, 32, 4, 1, 1, 1}, 2, 3, 4, 167},    // 171 would pass 168: undone
        {{4, 8, 16, 16, 32, 64}, 0, 3, 8, 144},   // fits
        {{64, 32, 32, 16, 16, 4}, 5, 3, 8, 168},  // exactly the limit fits
        {{1, 1, 1, 1, 1, 1}, 0, 8, 128, 133},     // past the range: held at 128
    };
    for (const LimitCase& k : cases) {
        c.UpdateLoopGroup(1, k.lengths);
        Spin(c.m_LoopSpinner[k.loop], k.spinTo);
        EXPECT_EQ(c.GetBeatQuarters(k.loop, 1), k.expectQuarters) << "loop " << k.loop;
        EXPECT_EQ(c.m_customBeatQuarters[k.loop], k.expectQuarters);
        EXPECT_LE(c.CountBeatQuarters(1), 168);
        EXPECT_EQ(c.CountBeatQuarters(1), k.total);
        EXPECT_EQ(c.m_GroupTotalText->GetLabel(), VTProUtils::BeatQuarters2String(k.total) + " Beats");
    }
    EXPECT_TRUE(window.Close());
}

TEST(LoadSaveTest, TheCustomGroupRoundTripsThroughTheUnit)
{
    ScopedEmulatedUnit unit;
    Seed();
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(StartWithUnit(window));

    // Busy: the tool does not stay down.
    c.SetBusy(BUSY_LOAD);
    Command(window, wxEVT_MENU, ID_TOOLEDITCUSTOMGROUP, 1);
    c.SetBusy(BUSY_NONE);
    EXPECT_TRUE(c.IsStandbyMode());

    c.m_toolBar->ToggleTool(ID_TOOLEDITCUSTOMGROUP, true);
    Command(window, wxEVT_MENU, ID_TOOLEDITCUSTOMGROUP, 1);
    ASSERT_TRUE(c.IsEditCustomGroupMode());
    EXPECT_TRUE(c.m_LoopSpinner[0]->IsEnabled());
    Spin(c.m_LoopSpinner[0], 1);  // A: 2 quarters
    Spin(c.m_LoopSpinner[5], 5);  // F: 32 quarters
    const int wanted[6] = {2, 8, 16, 16, 32, 32};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c.m_customBeatQuarters[i], wanted[i]);
    }
    Button(window, ID_SAVEBUTTON);
    EXPECT_EQ(c.m_busy, BUSY_SAVE);
    EXPECT_TRUE(c.IsEditCustomGroupMode());
    ASSERT_TRUE(window.WaitFor([&] { return c.IsStandbyMode() && !c.IsBusy(); }, "the group sent"));
    const UnitFlash flash = ReadFlash(unit);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(flash.custom_group()[size_t(i)], wanted[i]) << i;
    }

    // Forgotten here, read back from the unit.
    Command(window, wxEVT_MENU, ID_DEFAULTGROUP1RESET);  // Standby, empty program: no question
    const int defaults[6] = {4, 8, 16, 16, 32, 64};
    std::copy(defaults, defaults + 6, c.m_customBeatQuarters);
    c.m_usbHandler->RequestRefresh();
    ASSERT_TRUE(window.WaitFor([&] { return c.m_customBeatQuarters[0] == 2; }, "the group read back"));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c.m_customBeatQuarters[i], wanted[i]);
    }
    EXPECT_TRUE(window.Close());
}

TEST(LoadSaveTest, AUnitFailingMidSaveLeavesTheComposerAsItWas)
{
    ScopedEmulatedUnit unit;
    Seed();
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(StartWithUnit(window));
    ProgramGridTable& table = *c.m_gridTable;
    SelectFlashProgram(c, 0);
    c.DoLOADBUTTONClick();
    ASSERT_TRUE(window.WaitFor([&] { return table.m_nProgramNumber == 0 && !c.IsBusy(); }, "program 1"));
    ASSERT_TRUE(window.WaitForJobs());
    std::vector<std::vector<short>> before;
    for (int i = 0; i < 6; ++i) {
        before.push_back(LoopSamples(table, i));
    }

    // The unit refuses the second data packet of the next program write.
    {
        std::ofstream faults(unit.FlashFolder() + "/" + UnitDevice::FAULTS_FILE);
        faults << "error-answer 0x50 1\n";
    }
    ZantUSBCleanUp();

    Button(window, ID_SAVEBUTTON);
    Spin(c.m_programNumberSpinner, 30);
    Button(window, ID_SAVEBUTTON);
    ASSERT_EQ(c.m_busy, BUSY_SAVE);
    ASSERT_TRUE(window.WaitFor(
        [&] {
            USBThread* job = c.m_usbHandler->GetCurrent();
            return job != nullptr && job->m_jobId == ID_USB_SEND_PROGRAM_ATOM && job->m_handled;
        },
        "the failed SAVE"));
    EXPECT_FALSE(c.m_usbHandler->GetCurrent()->m_result);
    ASSERT_TRUE(window.WaitFor([&] { return !window.Status(2).empty(); }, "the failure shown"));
    EXPECT_EQ(window.Status(2), c.m_usbHandler->GetCurrent()->m_error);
    EXPECT_TRUE(c.IsStandbyMode());
    EXPECT_EQ(table.m_nProgramNumber, 30);
    EXPECT_EQ(table.GetValue(0, ProgramGridTable::COL_LOOP_NAME), "Kick 120");
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(LoopSamples(table, i), before[size_t(i)]) << "loop " << i;
    }
    EXPECT_FALSE(c.FlashTreeHolds(30));
    EXPECT_FALSE(c.GetTempPathW(&table).XMLFileExists());
    EXPECT_TRUE(window.Close());
}

}  // namespace
