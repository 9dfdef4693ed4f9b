// main of every GUI test program: a private home, one wx application, wx
// assertions reported as test failures, and no dialog, browser or viewer
// that a test did not ask for.
#include <cstdio>

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/init.h>
#include <wx/log.h>

#include "GuiTestApp.h"
#include "PrivateHome.h"
#include "TestFrame.h"
#include "UnexpectedDialogGuard.h"
#include "UnexpectedOpenGuard.h"

// GTK, GLib and fontconfig keep process-lifetime allocations that the leak
// checker would report; the program's own code is still checked.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libfontconfig.so\n"
           "leak:libpango\n"
           "leak:libcairo\n"
           "leak:libatk\n"
           "leak:libdbus\n";
}

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wx assertion in " << func.utf8_str() << ": " << cond.utf8_str() << " "
        << msg.utf8_str();
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs neither a display nor wx.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    PrivateHome home;
    wxApp::SetInstance(new GuiTestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wxWidgets could not start (is there a display?)\n");
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(FailOnAssert);
    int result = 1;
    if (wxTheApp->CallOnInit()) {
        UnexpectedDialogGuard guard;
        UnexpectedOpenGuard noBrowser;
        result = RUN_ALL_TESTS();
        TestFrame::Destroy();
    }
    delete wxConfigBase::Set(nullptr);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
