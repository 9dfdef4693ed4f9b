// The GUI test harness itself: scripted answers, the event pump, the shared
// frame, the emulated unit and the guard against openers.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "DesktopOpener.h"
#include "EventPump.h"
#include "MessageBoxRecorder.h"
#include "PromptProvider.h"
#include "ScopedEmulatedUnit.h"
#include "ScriptedPrompts.h"
#include "TestFrame.h"
#include "ZantUSB.h"

namespace {

using Kind = ScriptedPrompts::Kind;

// A script is a queue of answers taken in order, and a title given with an answer must match the
// question's title. Say takes no answer but is still recorded, which is why there are five
// questions asked against four scripted answers, each recorded with its kind, title, text and
// style.
TEST(ScriptedPromptsTest, AnswersEachQuestionInTurnAndRecordsIt)
{
    ScriptedPrompts script;
    script.Yes("Confirm Erase Program").No().Number(42, "Renumber").Text("Live Set");
    PromptProvider& ask = PromptProvider::Get();
    EXPECT_TRUE(ask.Confirm("Confirm Erase Program", "OK to delete Program 5?", 0, nullptr));
    ask.Say("Rename", "Playlist 'x' already exists", nullptr);
    EXPECT_FALSE(ask.Confirm("Confirm Restore Playlist", "Sure?", wxNO_DEFAULT, nullptr));
    EXPECT_EQ(ask.GetNumber("New number", "Program", "Renumber", 5, 1, 99, nullptr), 42);
    EXPECT_EQ(ask.GetText("Name", "New playlist", "unnamed", nullptr), "Live Set");
    EXPECT_EQ(script.Pending(), 0u);

    const auto& asked = script.Asked();
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[0].kind, Kind::Confirm);
    EXPECT_EQ(asked[0].text, "OK to delete Program 5?");
    EXPECT_EQ(asked[1].kind, Kind::Say);
    EXPECT_EQ(asked[1].title, "Rename");
    EXPECT_EQ(asked[2].style, wxNO_DEFAULT);
    EXPECT_EQ(asked[3].kind, Kind::Number);
    EXPECT_EQ(asked[4].kind, Kind::Text);
}

// An unscripted question, a question of another kind than the next answer, and a title mismatch
// each raise a nonfatal failure and answer as if cancelled, which here returns false.
TEST(ScriptedPromptsTest, AQuestionTheScriptDoesNotExpectFailsTheTestAndIsCancelled)
{
    ScriptedPrompts script;
    bool answer = true;
    EXPECT_NONFATAL_FAILURE(answer = PromptProvider::Get().Confirm("Surprise", "?", 0, nullptr),
                            "Yes/No question no test answers: \"Surprise\"");
    EXPECT_FALSE(answer);

    script.Number(3);
    EXPECT_NONFATAL_FAILURE(answer = PromptProvider::Get().Confirm("Asked", "?", 0, nullptr),
                            "where the script has a number entry");
    EXPECT_FALSE(answer);

    script.Yes("Expected title");
    EXPECT_NONFATAL_FAILURE(answer = PromptProvider::Get().Confirm("Other title", "?", 0, nullptr),
                            "where the script expects \"Expected title\"");
    EXPECT_FALSE(answer);

    // Each failed question took its answer: the script goes on as written.
    script.Text("typed");
    // A script destroyed with answers left over fails the test, naming the kind and title of the
    // answer never asked for, as the block below shows.
    EXPECT_EQ(PromptProvider::Get().GetText("?", "Caption", "", nullptr), "typed");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts other;
            other.Number(7, "Renumber");
        },
        "a scripted answer for a number entry \"Renumber\" was never asked for");
}

// The scripted number is checked against the minimum and maximum the caller passes, here 1 and 99,
// so 100 fails.
TEST(ScriptedPromptsTest, ANumberOutsideTheDialogsRangeFailsTheTest)
{
    ScriptedPrompts script;
    script.Number(100);
    EXPECT_NONFATAL_FAILURE(PromptProvider::Get().GetNumber("?", "Program", "Renumber", 5, 1, 99, nullptr),
                            "lies outside 1 to 99");
}

// Once the script's scope has ended, PromptProvider goes back to the toolkit's message boxes,
// which MessageBoxRecorder captures in the order they were shown.
TEST(ScriptedPromptsTest, WithoutAScriptTheQuestionsAreTheToolkitsDialogs)
{
    MessageBoxRecorder boxes;
    {
        ScriptedPrompts script;  // installed and removed again
    }
    PromptProvider::Get().Say("Delete", "Directory delete not yet implemented", nullptr);
    PromptProvider::Get().Confirm("Confirm Erase Sample", "OK to delete Program 5 Loop A?", 0, nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].title, "Delete");
    EXPECT_EQ(boxes.Boxes()[1].message, "OK to delete Program 5 Loop A?");
}

// RunUntil must drive four different sources: a CallAfter, a queued command event, idle events and
// a one-shot 20 ms timer. The condition holds only once all of them have fired.
TEST(EventPumpTest, RunsPostedPendingIdleAndTimerEventsUntilDone)
{
    wxFrame* frame = TestFrame::Get();
    bool called = false;
    bool queued = false;
    int idles = 0;
    bool fired = false;
    wxTheApp->CallAfter([&called] { called = true; });
    const auto onQueued = [&queued](wxCommandEvent&) { queued = true; };
    frame->Bind(wxEVT_COMMAND_BUTTON_CLICKED, onQueued);
    frame->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_COMMAND_BUTTON_CLICKED));
    const auto onIdle = [&idles](wxIdleEvent& event) {
        ++idles;
        // Skip lets any other idle handler on the shared frame still see the event.
        event.Skip();
    };
    frame->Bind(wxEVT_IDLE, onIdle);
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&fired](wxTimerEvent&) { fired = true; });
    timer.StartOnce(20);

    EXPECT_TRUE(EventPump::RunUntil([&] { return called && queued && idles > 0 && fired; }, "every kind of event"));
    // The handlers are unbound because TestFrame::Get returns the same frame across tests, and
    // that frame would otherwise keep lambdas that capture this test's locals.
    frame->Unbind(wxEVT_COMMAND_BUTTON_CLICKED, onQueued);
    frame->Unbind(wxEVT_IDLE, onIdle);
}

// With a 50 ms limit, RunUntil returns false and puts the waiting time and the given description
// into the failure message.
TEST(EventPumpTest, AConditionThatNeverHoldsFailsTheTestAfterTheTimeOut)
{
    bool result = true;
    EXPECT_NONFATAL_FAILURE(result = EventPump::RunUntil([] { return false; }, "a reply that never comes", 50),
                            "gave up after 50 ms waiting for a reply that never comes");
    EXPECT_FALSE(result);
}

// TestFrame::Get hands back the same shown frame on every call, and Screenshot writes a PNG named
// after its second argument into ScreenshotDir.
TEST(TestFrameTest, OneShownFrameForTheRunWithScreenshots)
{
    wxFrame* frame = TestFrame::Get();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(TestFrame::Get(), frame);
    EXPECT_TRUE(frame->IsShown());
    ASSERT_TRUE(TestFrame::Screenshot(frame, "test-frame"));
    EXPECT_TRUE(wxFileExists(TestFrame::ScreenshotDir() + "/test-frame.png"));
}

TEST(ScopedEmulatedUnitTest, TheDeviceLibraryTalksToAUnitOfItsOwn)
{
    const char* before = std::getenv("VTPRO_EMULATED_UNIT");
    // The outer value, which may be unset and then counts as empty, is kept so the test can check
    // that the scope restores it.
    const std::string outer = before ? before : "";
    std::string flash;
    {
        // For its lifetime the unit sets the emulated-unit and time-scale variables, so the device
        // library talks to a unit whose flash is this folder.
        ScopedEmulatedUnit unit;
        flash = unit.FlashFolder();
        EXPECT_EQ(std::string(std::getenv("VTPRO_EMULATED_UNIT")), flash);
        EXPECT_EQ(std::string(std::getenv("VTPRO_LINK_TIME_SCALE")), ScopedEmulatedUnit::DEFAULT_TIME_SCALE);
        std::string text;
        int major = 0;
        int minor = 0;
        ASSERT_TRUE(ZantUSBGetSoftwareVersion(text, major, minor)) << ZantUSBGetLastError();
        EXPECT_EQ(text, "Vortel Pro emulated unit");
        EXPECT_TRUE(std::filesystem::is_directory(flash));
    }
    // The unit and its flash are gone with the scope; the environment is
    // as it was.
    EXPECT_FALSE(std::filesystem::exists(flash));
    const char* after = std::getenv("VTPRO_EMULATED_UNIT");
    EXPECT_EQ(after ? std::string(after) : "", outer);
    // After the scope the library reports that it is not connected.
    EXPECT_STREQ(ZantUSBGetLastError(), "Not connected");
}

// DesktopOpener turns down any page or document a test has not asked for, raising a nonfatal
// failure and returning false.
TEST(UnexpectedOpenGuardTest, NoTestStartsABrowserOrViewerUnasked)
{
    bool opened = true;
    EXPECT_NONFATAL_FAILURE(opened = DesktopOpener::Get().OpenURL("https://example.invalid/"),
                            "a page no test expects was to open in the browser: https://example.invalid/");
    EXPECT_FALSE(opened);
    EXPECT_NONFATAL_FAILURE(opened = DesktopOpener::Get().OpenDocument("/tmp/manual.pdf"),
                            "a document no test expects was to open: /tmp/manual.pdf");
    EXPECT_FALSE(opened);
}

}  // namespace
