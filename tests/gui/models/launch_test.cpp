/*
 * Tests the launch helpers: how a command line is split into program and arguments, that nothing
 * is ever executed, that unknown types are explained in a message box, and that pages and
 * documents go to the desktop opener. MessageBoxRecorder and RecordingOpener stand in for dialogs
 * and the opener while a test runs. The fixture makes its own folder with a marker path, so a
 * script that ran would show up as a file.
 */
#include "launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "MessageBoxRecorder.h"
#include "RecordingOpener.h"

namespace {

// The split happens after the first ".exe " (or other program extension followed by a space)
// found, and quotes are dropped from the command. "APP.EXE -x" is not split because the search is
// case-sensitive.
TEST(SeparateCommandAndArgumentsTest, SplitsAfterTheFirstProgramExtension)
{
    const struct {
        wxString line;
        wxString command;
        wxString arguments;
    } cases[] = {
        {"\"C:\\Program Files\\app.exe\" -x \"my file\"", "C:\\Program Files\\app.exe",
         "-x my file"},
        {"run.bat a b", "run.bat", "a b"},
        {"x.com y", "x.com", "y"},
        {"x.cmd y", "x.cmd", "y"},
        {"a.bat b.exe c", "a.bat b.exe", "c"},  // ".exe " is looked for first
        {"tool.exe", "tool.exe", ""},
        {"APP.EXE -x", "APP.EXE -x", ""},
        {"\"manual.pdf\"", "\"manual.pdf\"", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Both outputs start as "old", so each case also shows that they are overwritten, even
        // with empty text.
        wxString command = "old";
        wxString arguments = "old";
        wxSeparateCommandAndArguments(c.line, command, arguments);
        EXPECT_EQ(command, c.command) << c.line;
        EXPECT_EQ(arguments, c.arguments) << c.line;
    }
}

// Files that would leave a mark if anything ran them.
class LaunchTest : public testing::Test {
protected:
    void SetUp() override
    {
        // CreateTempFileName makes a file to reserve a unique name, which is removed so a folder
        // can take that name.
        dir = wxFileName::CreateTempFileName("vtpro-launch");
        wxRemoveFile(dir);
        ASSERT_TRUE(wxFileName::Mkdir(dir, 0700));
        marker = dir + "/ran";
    }
    void TearDown() override { wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE); }

    wxString Script(const wxString& name)
    {
        const wxString path = dir + "/" + name;
        // Any run of the script creates the marker, so the marker's absence proves that nothing
        // ran.
        wxFFile(path, "wb").Write("#!/bin/sh\ntouch '" + marker + "'\n");
        // Made executable so that only the launch code, not the file mode, keeps it from running.
        chmod(path.fn_str(), 0755);
        return path;
    }

    wxString dir;
    wxString marker;
};

TEST_F(LaunchTest, NeverRunsAProgram)
{
    // "tool.EXE --flag" is not split (the search is case-sensitive) and
    // takes the document path with the odd extension "exe --flag"; it is
    // refused there, with a message.
    MessageBoxRecorder boxes;
    RecordingOpener opener;
    // "tool" has no extension at all; the others cover each program extension, in both cases for
    // ".exe".
    for (const char* name : {"tool", "tool.exe", "tool.EXE", "tool.bat", "tool.cmd", "tool.com"}) {
        const wxString path = Script(name);
        EXPECT_FALSE(wxLaunchFile(path, "")) << name;
        // A trailing argument takes the split path instead of the plain file path.
        EXPECT_FALSE(wxLaunchFile(path + " --flag", "")) << name;
        EXPECT_FALSE(wxViewPDFFile(path)) << name;
    }
    EXPECT_TRUE(opener.Opens().empty());
    // Leaves time for a process that was started anyway to create the marker before it is checked.
    wxMilliSleep(300);
    EXPECT_FALSE(wxFileExists(marker));
}

TEST_F(LaunchTest, UnknownTypeIsExplainedWithTheHint)
{
    MessageBoxRecorder boxes;
    const wxString path = dir + "/notes.vtpzq";
    wxFFile(path, "wb").Write(wxString("x"));
    // The hint follows the fixed sentence after a newline.
    EXPECT_FALSE(wxLaunchFile(path, "Install a notes reader."));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].title, "Run command");
    EXPECT_EQ(boxes.Boxes()[0].message,
              "Could not determine the application for extension vtpzq.\nInstall a notes reader.");

    // With an empty hint, a default sentence takes its place.
    EXPECT_FALSE(wxLaunchFile(path, ""));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_TRUE(boxes.Boxes()[1].message.EndsWith("\nPlease install a suitable application."));
}

TEST_F(LaunchTest, ADocumentGoesToTheDocumentOpenerOnlyWithAnApplicationForIt)
{
    MessageBoxRecorder boxes;
    RecordingOpener opener;
    const wxString path = dir + "/manual.pdf";
    wxFFile(path, "wb").Write(wxString("%PDF-1.4\n"));
    const bool opened = wxViewPDFFile(path);
    // Whether this machine knows a PDF viewer decides which way it goes.
    if (opened) {
        EXPECT_TRUE(boxes.Boxes().empty());
        ASSERT_EQ(opener.Opens().size(), 1u);
        EXPECT_EQ(opener.Opens()[0].kind, RecordingOpener::Kind::Document);
        EXPECT_EQ(opener.Opens()[0].argument, path);
        return;
    }
    EXPECT_TRUE(opener.Opens().empty());
    // When no viewer is known, at most one box may be shown.
    ASSERT_LE(boxes.Boxes().size(), 1u);
    for (const auto& box : boxes.Boxes()) {
        EXPECT_EQ(box.title, "Run command");
        EXPECT_TRUE(box.message.EndsWith("\nPlease download and install a suitable PDF viewer."))
            << box.message;
    }
}

TEST_F(LaunchTest, PagesGoToTheBrowserWhateverTheCaseOfTheirExtension)
{
    // No message box: an HTML file never takes the document path. A local
    // page goes as a file URL.
    MessageBoxRecorder boxes;
    RecordingOpener opener;
    const char* const names[] = {"page.HTM", "page.HTML", "page.htm", "page.sgml"};
    for (const char* name : names) {
        const wxString path = dir + "/" + name;
        wxFFile(path, "wb").Write(wxString("<html></html>"));
        EXPECT_TRUE(wxLaunchFile(path, "")) << name;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    ASSERT_EQ(opener.Opens().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(opener.Opens()[i].kind, RecordingOpener::Kind::URL);
        EXPECT_EQ(opener.Opens()[i].argument, "file://" + dir + "/" + names[i]);
    }
}

TEST_F(LaunchTest, AnAddressGoesToTheBrowserAsItIsWithItsResult)
{
    // The opener's answer is passed back unchanged, whether it is true or false.
    for (bool result : {true, false}) {
        RecordingOpener opener(result);
        EXPECT_EQ(wxViewHTMLFile("https://www.example.com/update.txt"), result);
        ASSERT_EQ(opener.Opens().size(), 1u);
        EXPECT_EQ(opener.Opens()[0].kind, RecordingOpener::Kind::URL);
        EXPECT_EQ(opener.Opens()[0].argument, "https://www.example.com/update.txt");
    }
}

}  // namespace
