// The GUI test harness itself: a dialog never waits for a user.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/msgdlg.h>

#include "MessageBoxRecorder.h"

namespace {

TEST(GuiHarness, AnUnansweredDialogFailsTheTestInsteadOfWaiting)
{
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = wxMessageBox("Overwrite?", "Confirm", wxYES_NO),
                            "a modal dialog no test answers: \"Confirm\" Overwrite?");
    EXPECT_EQ(answer, wxCANCEL);
}

TEST(GuiHarness, ARecorderAnswersBeforeTheGuard)
{
    MessageBoxRecorder boxes;
    wxMessageBox("Saved", "Say");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].title, "Say");
}

}  // namespace
