/*
 * Tests that start the main window against the emulated unit, or with no unit, and check the
 * splash, connection, the program tree, modes, the busy state, the about page, the log file and
 * the update offer. Most tests build a MainWindow, reach the controller through it, poke its
 * members or send it menu and key events, then wait on a condition with WaitFor while events run,
 * and end by expecting Close to succeed. The helpers in the anonymous namespace read tree labels,
 * compare bitmaps pixel by pixel, read the app log, seed the unit and make arranger playlists.
 * NoUnit takes the emulated unit away for one test and puts the setting back after it.
 */
#include "GUIController.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/dirctrl.h>
#include <wx/grid.h>
#include <wx/statusbr.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/spinbutt.h>
#include <wx/splash.h>
#include <wx/statbmp.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include "AboutDialog.h"
#include "EventPump.h"
#include "GUIIds.h"
#include "GroupSetupPane.h"
#include "MainWindow.h"
#include "Preferences.h"
#include "ProTreeUtils.h"
#include "ProgramGridTable.h"
#include "ScopedEmulatedUnit.h"
#include "ScriptedPrompts.h"
#include "MessageBoxRecorder.h"
#include "TempPath.h"
#include "USBHandler.h"
#include "UnitSeeder.h"
#include "ZantUSB.h"
#include "wxLEDNumberCtrl.h"

namespace {

// Registered as a global gtest environment, so wxInitAllImageHandlers runs once before the first
// test rather than in each one.
class ImageHandlers : public testing::Environment {
public:
    void SetUp() override { wxInitAllImageHandlers(); }
};
// The pointer is kept only so that the registration runs during static initialisation; gtest owns
// the environment and deletes it.
const testing::Environment* const IMAGE_HANDLERS = testing::AddGlobalTestEnvironment(new ImageHandlers);

// The labels of an item's children, in order.
std::vector<wxString> ChildLabels(wxTreeCtrl* tree, const wxTreeItemId& parent)
{
    // An invalid parent yields no labels rather than passing a bad id to the tree, so a missing
    // unit playlist just gives a count of zero.
    std::vector<wxString> labels;
    if (!parent.IsOk()) {
        return labels;
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
         child = tree->GetNextChild(parent, cookie)) {
        labels.push_back(tree->GetItemText(child));
    }
    return labels;
}

// Gives an invalid id when the parent is invalid, or when the parent has no children.
wxTreeItemId FirstChild(wxTreeCtrl* tree, const wxTreeItemId& parent)
{
    wxTreeItemIdValue cookie;
    return parent.IsOk() ? tree->GetFirstChild(parent, cookie) : wxTreeItemId();
}

bool SamePicture(const wxBitmap& a, const wxBitmap& b)
{
    // Both bitmaps become wxImages so that their raw RGB data can be compared.
    const wxImage x = a.ConvertToImage();
    const wxImage y = b.ConvertToImage();
    // Compares the sizes first, then width times height times 3 RGB bytes, with no alpha; for
    // example, a 16 by 16 picture compares 768 bytes.
    return x.GetSize() == y.GetSize() &&
           std::memcmp(x.GetData(), y.GetData(), size_t(x.GetWidth()) * x.GetHeight() * 3) == 0;
}

wxString ReadAppLog()
{
    wxString text;
    // An absent or unreadable log gives empty text, so Contains checks on it fail instead of
    // stopping the test.
    wxFFile log(TempPath::GetVendorDir() + "/log/app.log", "r");
    if (log.IsOpened()) {
        log.ReadAll(&text);
    }
    return text;
}

void Seed()
{
    std::ostringstream out;
    UnitSeeder seeder;
    // The seeder must report Seeded, and its error text is printed if it does not; ZantUSBCleanUp
    // follows only when the seeding has passed.
    ASSERT_EQ(seeder.Run(out), UnitSeeder::Result::Seeded) << seeder.error();
    ZantUSBCleanUp();
}

// A playlist of the arranger: a folder in the playlist root.
wxString MakePlaylist(const wxString& name)
{
    // wxPATH_MKDIR_FULL also makes any missing parents; the result is not checked, so the returned
    // path is given even when the folder could not be made.
    const wxString dir = ProTreeUtils::PlaylistRoot().GetPath() + wxFILE_SEP_PATH + name;
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return dir;
}

// No unit on the bridge and none emulated, for the life of the object.
class NoUnit {
public:
    NoUnit()
    {
        // Saved only if it is set, so the destructor either restores the exact value or leaves the
        // variable unset as it found it.
        if (const char* value = std::getenv("VTPRO_EMULATED_UNIT")) {
            m_before = value;
        }
        ZantUSBCleanUp();
        // With the variable gone and the library cleaned up, the window finds neither an emulated
        // unit nor one on the bridge.
        unsetenv("VTPRO_EMULATED_UNIT");
    }
    ~NoUnit()
    {
        if (m_before) {
            setenv("VTPRO_EMULATED_UNIT", m_before->c_str(), 1);
        }
    }

private:
    // Empty when the variable was unset before the test.
    std::optional<std::string> m_before;
};

// Checks the splash going away, the three seeded programs listed as P-01 to P-03 under the unit's
// playlist, the arranger's playlist, the enabled controls and the LED blinking, and then takes a
// screenshot.
TEST(GUIControllerTest, StartsAgainstTheEmulatedUnitAndClosesCleanly)
{
    ScopedEmulatedUnit unit;
    Seed();
    MakePlaylist("Live Set");

    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_NE(c.m_splash, nullptr);
    EXPECT_TRUE(c.m_splash->IsShown());
    // The weak reference goes null only when the splash window itself is destroyed, which is later
    // than the controller clearing its pointer.
    wxWeakRef<wxSplashScreen> splash(c.m_splash);
    EXPECT_EQ(c.m_mode, ControllerRules::MODE_UNINITIALISED);

    ASSERT_TRUE(window.WaitForStandby());
    EXPECT_EQ(c.m_splash, nullptr);
    ASSERT_TRUE(window.WaitFor([&] { return splash.get() == nullptr; }, "the splash to go"));
    EXPECT_FALSE(c.IsBusy());

    // The unit is found: its version, then its programs.
    ASSERT_TRUE(window.WaitFor(
        [&] {
            // Waits for the version to be read, the handler to be idle with no current job, and
            // three programs under the unit's playlist, so that the tree is checked only once it
            // is complete.
            return c.m_unitVersion >= 0 && c.m_usbHandler->IsIdle() && c.m_usbHandler->GetCurrent() == nullptr &&
                   ChildLabels(c.m_proBrowser, FirstChild(c.m_proBrowser, c.m_proBrowser->GetRootItem())).size() == 3;
        },
        "the unit's programs"));
    const wxTreeItemId unitPlaylist = FirstChild(c.m_proBrowser, c.m_proBrowser->GetRootItem());
    EXPECT_EQ(c.m_proBrowser->GetItemText(unitPlaylist), "Vortel Pro");
    const std::vector<wxString> programs = ChildLabels(c.m_proBrowser, unitPlaylist);
    for (size_t i = 0; i < programs.size(); ++i) {
        EXPECT_TRUE(programs[i].StartsWith(wxString::Format("P-%02d", int(i) + 1))) << programs[i];
    }
    EXPECT_TRUE(ReadAppLog().Contains("Program list read: 3 programs")) << ReadAppLog();
    ASSERT_TRUE(window.WaitFor([&] { return window.Status() == "Ready: program empty"; }, "Ready"));

    // The arranger shows the playlists of the playlist root.
    const std::vector<wxString> playlists = ChildLabels(c.m_pcArranger, c.m_pcArranger->GetRootItem());
    EXPECT_NE(std::find(playlists.begin(), playlists.end(), "Live Set"), playlists.end());

    // Connected in Standby: the unit-bound controls are enabled.
    ASSERT_TRUE(window.WaitFor([&] { return c.m_toolBar->GetToolEnabled(ID_TOOLPROTECT); }, "the tools"));
    EXPECT_TRUE(c.m_toolBar->GetToolEnabled(ID_TOOLEDITCUSTOMGROUP));
    EXPECT_TRUE(c.m_proBrowser->IsEnabled());
    EXPECT_TRUE(c.m_saveButton->IsEnabled());

    // The timer blinks the empty loops and a program number the unit does
    // not hold.
    const wxBitmap lit = GroupSetupPane::GetBitmapResource("../Resources/bitmaps/playing.xpm");
    const wxBitmap dark = GroupSetupPane::GetBitmapResource("../Resources/bitmaps/muted.xpm");
    // Program numbers are zero-based, so 41 shows as P-42; since the unit holds no such program,
    // the digits blink between P-42 and blanks, and -1 shows dashes.
    c.GetProgram()->SetProgramNumber(41);
    ASSERT_TRUE(window.WaitFor([&] { return SamePicture(c.m_LoopLED[0]->GetBitmap(), lit); }, "a lit LED"));
    ASSERT_TRUE(window.WaitFor([&] { return SamePicture(c.m_LoopLED[0]->GetBitmap(), dark); }, "a dark LED"));
    ASSERT_TRUE(window.WaitFor([&] { return c.m_programNumberLED->GetValue() == "P-42"; }, "P-42"));
    ASSERT_TRUE(window.WaitFor([&] { return c.m_programNumberLED->GetValue() == "P-  "; }, "blank digits"));
    c.GetProgram()->SetProgramNumber(-1);
    ASSERT_TRUE(window.WaitFor([&] { return c.m_programNumberLED->GetValue() == "----"; }, "----"));

    EXPECT_FALSE(MainWindow::Screenshot(window.Frame(), "main-window").empty());
    EXPECT_TRUE(window.Close());
}

// With no unit at all, the window reaches Standby with the unit controls disabled, and it connects
// on its own once an emulated unit appears.
TEST(GUIControllerTest, WithoutAUnitTriesToConnectAndFindsOneThatAppears)
{
    NoUnit none;
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(window.WaitForStandby());
    EXPECT_EQ(window.Status(), "Trying to connect...");
    EXPECT_FALSE(c.m_toolBar->GetToolEnabled(ID_TOOLEDITCUSTOMGROUP));
    EXPECT_FALSE(c.m_toolBar->GetToolEnabled(ID_TOOLPROTECT));
    EXPECT_FALSE(c.m_proBrowser->IsEnabled());
    EXPECT_FALSE(c.m_saveButton->IsEnabled());

    // The first attempt fails; while its text stands nothing runs, so the
    // unit can be plugged in.
    ASSERT_TRUE(window.WaitFor(
        [&] {
            // A job that has been handled with a false result is a connection attempt that
            // finished and failed.
            USBThread* job = c.m_usbHandler->GetCurrent();
            return job != nullptr && job->m_handled && !job->m_result;
        },
        "a failed attempt"));
    EXPECT_FALSE(window.Status(2).empty());
    EXPECT_EQ(window.Status(), "Trying to connect...");

    // The emulated unit appears only after the failed attempt, so the window must find it by
    // trying again.
    ScopedEmulatedUnit unit;
    ASSERT_TRUE(window.WaitFor([&] { return c.FlashTreeHasRoot() && c.m_usbHandler->IsConnected(); },
                               "the unit that appeared"));
    ASSERT_TRUE(window.WaitFor([&] { return window.Status() == "Ready: program empty"; }, "Ready"));
    ASSERT_TRUE(window.WaitFor([&] { return c.m_toolBar->GetToolEnabled(ID_TOOLPROTECT); }, "the tools"));
    EXPECT_TRUE(c.m_proBrowser->IsEnabled());
    EXPECT_TRUE(c.m_saveButton->IsEnabled());
    EXPECT_TRUE(window.Close());
}

TEST(GUIControllerTest, ClosingWhileAJobRunsWaitsForIt)
{
    ScopedEmulatedUnit unit("0.3");
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(window.WaitFor(
        [&] {
            // The handler may not exist yet while the window is still starting up, hence the null
            // check.
            USBThread* job = c.m_usbHandler ? c.m_usbHandler->GetCurrent() : nullptr;
            return job != nullptr && job->WasStarted() && !job->HasFinished();
        },
        "a running job"));
    EXPECT_TRUE(window.Close());
    // The library was let go after the job had ended, and serves the next
    // caller.
    std::string text;
    int version = -1;
    int beta = -1;
    // A version query after Close must succeed, which shows the library was released only after
    // the running job had ended.
    EXPECT_TRUE(ZantUSBGetSoftwareVersion(text, version, beta)) << ZantUSBGetLastError();
}

TEST(GUIControllerTest, EscapeCancelsBackToStandby)
{
    ScopedEmulatedUnit unit;
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(window.WaitForStandby());
    // Set to 7 so that a restart of the timer is visible: cancelling restarts it and delivers one
    // tick at once, leaving the count at 1.
    c.m_ledTick = 7;
    // Sent as a char hook to the frame's own handler, the path a real Escape key takes before it
    // reaches any child control.
    wxKeyEvent esc(wxEVT_CHAR_HOOK);
    esc.m_keyCode = WXK_ESCAPE;
    esc.SetEventObject(window.Frame());
    window.Frame()->GetEventHandler()->ProcessEvent(esc);
    EXPECT_TRUE(c.IsStandbyMode());
    // Cancel restarted the timer and delivered its first tick at once.
    EXPECT_EQ(c.m_ledTick, 1u);
    EXPECT_TRUE(window.Close());
}

TEST(GUIControllerTest, SetModeKeepsModesAndSkipsRepeats)
{
    ScopedEmulatedUnit unit;
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(window.WaitForStandby());

    // Standby again applies its row again and rewrites the status line.
    c.m_statusBar->SetStatusText("stale", 0);
    c.m_programGrid->Enable(false);
    c.SetMode(ControllerRules::MODE_STANDBY, true);
    EXPECT_NE(window.Status(), "stale");
    EXPECT_TRUE(c.m_programGrid->IsEnabled());

    c.SetMode(ControllerRules::MODE_PRIMESAVE, true);
    EXPECT_TRUE(c.IsPrimeSaveMode());
    EXPECT_TRUE(c.m_programNumberSpinner->IsEnabled());
    // Going into the current mode again, PrimeSave here, is skipped, so the status text is left
    // untouched.
    c.m_statusBar->SetStatusText("untouched", 0);
    c.SetMode(ControllerRules::MODE_PRIMESAVE, true);
    EXPECT_EQ(window.Status(), "untouched");
    // Leaving a mode that is not the current one changes nothing.
    c.SetMode(ControllerRules::MODE_EDITCUSTOMGROUP, false);
    EXPECT_TRUE(c.IsPrimeSaveMode());

    c.SetMode(ControllerRules::MODE_EDITCUSTOMGROUP, true);
    EXPECT_TRUE(c.m_toolBar->GetToolState(ID_TOOLEDITCUSTOMGROUP));
    EXPECT_FALSE(c.m_programGrid->IsEnabled());
    // Leaving custom group editing goes to Standby, not back to PrimeSave, the mode that was
    // current before it.
    c.SetMode(ControllerRules::MODE_EDITCUSTOMGROUP, false);
    EXPECT_TRUE(c.IsStandbyMode());
    EXPECT_FALSE(c.m_toolBar->GetToolState(ID_TOOLEDITCUSTOMGROUP));
    EXPECT_FALSE(c.m_programNumberSpinner->IsEnabled());
    EXPECT_TRUE(window.Close());
}

TEST(GUIControllerTest, BusyCursorSwallowsCommandsAndNestsUntilCleared)
{
    ScopedEmulatedUnit unit;
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(window.WaitForStandby());

    // Busy calls nest, 4 and then 5, and SetBusy(0) clears them all at once.
    c.SetBusy(4);
    c.SetBusy(5);
    EXPECT_TRUE(wxIsBusy());
    c.m_statusBar->SetStatusText(wxString(), 2);
    wxCommandEvent create(wxEVT_MENU, ID_TOOLNEWPROGRAM);
    // The event counts as processed, yet status field 2 stays empty, so the new-program command
    // was swallowed while busy.
    EXPECT_TRUE(c.ProcessEvent(create));
    EXPECT_EQ(window.Status(2), wxString());
    c.SetBusy(0);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_FALSE(c.IsBusy());
    EXPECT_TRUE(window.Close());
}

TEST(GUIControllerTest, AboutFillsEveryPlaceholder)
{
    ScopedEmulatedUnit unit;
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(window.WaitForStandby());

    // A version of -1 stands for a disconnected unit, which the page shows as "(disconnected)".
    c.m_unitVersion = -1;
    wxString page = c.AboutPageText();
    for (const char* placeholder :
         {"%GUI_PLATFORM%", "%GUI_VERSION%", "%USB_VERSION%", "%PRO_VERSION%", "%PRO_SAMPLERATE%"}) {
        EXPECT_FALSE(page.Contains(placeholder)) << placeholder;
    }
    EXPECT_TRUE(page.Contains("for Linux, version 2.00"));
    EXPECT_TRUE(page.Contains("version 1.07"));
    EXPECT_TRUE(page.Contains("(disconnected)"));
    // The sample rate is written with one decimal place.
    c.m_unitSampleRate = 88200.0f;
    EXPECT_TRUE(c.AboutPageText().Contains("88200.0 Hz"));
    c.m_unitVersion = 203;
    c.m_unitBeta = 0;
    // With a beta of 0 there is no b suffix; the trailing "<" checks that the version text ends
    // right at the markup.
    EXPECT_TRUE(c.AboutPageText().Contains("version 2.03<"));
    c.m_unitBeta = 4;
    EXPECT_TRUE(c.AboutPageText().Contains("version 2.03b4<"));

    // The command shows the filled page modally.
    struct AboutHook : wxModalDialogHook {
        wxString title;
        wxString text;
        wxString shot;
        // Runs in place of the modal loop: it records the title and text, shows the dialog long
        // enough for a screenshot, hides it and returns OK, so the test never blocks.
        int Enter(wxDialog* dialog) override
        {
            title = dialog->GetTitle();
            if (auto* about = dynamic_cast<AboutDialog*>(dialog)) {
                text = about->m_html->ToText();
                dialog->Show();
                EventPump::RunPending();
                shot = MainWindow::Screenshot(dialog, "about-dialog");
                dialog->Hide();
            }
            return wxID_OK;
        }
        void Exit(wxDialog*) override {}
    } hook;
    // The hook is registered only around the About command, so no other dialog passes through it.
    hook.Register();
    wxCommandEvent about(wxEVT_MENU, wxID_ABOUT);
    window.Frame()->GetEventHandler()->ProcessEvent(about);
    hook.Unregister();
    EXPECT_EQ(hook.title, "About Vortel Pro Arranger");
    EXPECT_TRUE(hook.text.Contains("version 2.03b4")) << hook.text;
    EXPECT_TRUE(hook.text.Contains("Linux")) << hook.text;
    EXPECT_FALSE(hook.shot.empty());
    EXPECT_TRUE(window.Close());
}

}  // namespace

namespace {

// A log path that is a symbolic link to another file must not lead the window to write into that
// file.
TEST(GUIControllerTest, TheLogIsNotWrittenThroughALink)
{
    ScopedEmulatedUnit unit;
    const wxString logDir = TempPath::CreateDir("log");
    const wxString log = logDir + "/app.log";
    const wxString elsewhere = logDir + "/elsewhere.txt";
    // Removed first because symlink fails when the path already exists.
    wxRemoveFile(log);
    {
        wxFFile target(elsewhere, "w");
        target.Write("keep me");
    }
    ASSERT_EQ(symlink(elsewhere.fn_str(), log.fn_str()), 0);
    {
        MainWindow window;
        ASSERT_TRUE(window.WaitForStandby());
        EXPECT_TRUE(window.Close());
    }
    wxString text;
    wxFFile(elsewhere, "r").ReadAll(&text);
    EXPECT_EQ(text, "keep me");
    // Both are removed so that later tests write to a log of their own.
    wxRemoveFile(log);
    wxRemoveFile(elsewhere);
}

}  // namespace

namespace {

TEST(GUIControllerTest, PlayAndLoopToolsKeepTheirState)
{
    ScopedEmulatedUnit unit;
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(window.WaitForStandby());
    // Defaults: playing, not looping.
    EXPECT_TRUE(c.m_toolBar->GetToolState(ID_TOOLPLAY));
    EXPECT_FALSE(c.m_toolBar->GetToolState(ID_TOOLLOOP));

    // SetInt carries the checked state, as a toggle tool's command would.
    auto command = [&](int id, int checked) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked);
        window.Frame()->GetEventHandler()->ProcessEvent(event);
    };
    const auto tool = [&](int id) { return c.m_toolBar->FindById(id)->GetNormalBitmap(); };
    const auto image = [](const char* name) {
        return MainFrame::GetBitmapResource(wxString("../Resources/toolbar/") + name);
    };
    command(ID_TOOLPLAY, 0);
    EXPECT_FALSE(c.m_toolBar->GetToolState(ID_TOOLPLAY));
    EXPECT_TRUE(SamePicture(tool(ID_TOOLPLAY), image("zs_stop.xpm")));
    command(ID_TOOLLOOP, 1);
    EXPECT_TRUE(c.m_toolBar->GetToolState(ID_TOOLLOOP));
    EXPECT_TRUE(SamePicture(tool(ID_TOOLLOOP), image("zs_loop.xpm")));
    // The defaults given are the opposites of the expected values, so a key that was never written
    // fails the check.
    EXPECT_FALSE(c.m_preferences->ReadBool("/Playing", true));
    EXPECT_TRUE(c.m_preferences->ReadBool("/Looping", false));

    // The defaults are put back, as the tool state is kept in the preferences across runs.
    command(ID_TOOLPLAY, 1);
    command(ID_TOOLLOOP, 0);
    EXPECT_TRUE(window.Close());
}

TEST(GUIControllerTest, OldFirmwareIsOfferedAnUpdateOncePerRun)
{
    ScopedEmulatedUnit unit;
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(window.WaitForStandby());
    ASSERT_TRUE(window.WaitFor([&] { return c.m_unitVersion >= 0 && c.m_usbHandler->IsIdle(); }, "the version"));

    ScriptedPrompts prompts;
    prompts.No("Software Update");
    // An old version number alone is enough for the update question to be asked while events run.
    c.m_unitVersion = 100;
    ASSERT_TRUE(window.WaitFor([&] { return prompts.Pending() == 0; }, "the update question"));
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, "Vortel Pro software update needed\nUpdate now?");
    // Declined: asked no more this run, whatever the unit says.
    c.m_unitVersion = 101;
    EventPump::RunPending();
    // Events are pumped on both sides of the sleep, giving a second question time to appear if it
    // were going to.
    wxMilliSleep(300);
    EventPump::RunPending();
    EXPECT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(c.m_mode, ControllerRules::MODE_STANDBY);
    EXPECT_TRUE(window.Close());
}

TEST(GUIControllerTest, CheckForUpdatesHoldsJobsBackThenReadsTheUnitAgain)
{
    ScopedEmulatedUnit unit;
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(window.WaitForStandby());
    ASSERT_TRUE(window.WaitFor([&] { return c.m_unitVersion >= 0 && c.m_usbHandler->IsIdle(); }, "the version"));
    const int version = c.m_unitVersion;

    // The updater's first question is answered by the recorder with
    // Cancel, which ends the procedure before anything is fetched.
    int modeWhileUpdating = 0;
    // CallAfter runs at the next event pass, which comes while the update command is still being
    // handled, so it records the mode at that moment.
    wxTheApp->CallAfter([&] { modeWhileUpdating = c.m_mode; });
    MessageBoxRecorder answer;
    wxCommandEvent check(wxEVT_MENU, ID_MENUUPDATES);
    window.Frame()->GetEventHandler()->ProcessEvent(check);
    EXPECT_EQ(modeWhileUpdating, ControllerRules::MODE_UPDATING);
    EXPECT_FALSE(answer.Boxes().empty());
    EXPECT_EQ(c.m_mode, ControllerRules::MODE_STANDBY);
    // The beta number is cleared until the unit is read again.
    EXPECT_EQ(c.m_unitBeta, -1);
    // The firmware may have changed: the unit's version is read again.
    ASSERT_TRUE(window.WaitFor([&] { return c.m_unitVersion == version; }, "the version read again"));
    EXPECT_TRUE(window.Close());
}

}  // namespace
