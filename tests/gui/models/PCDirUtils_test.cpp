// The file browser cursor over a real generic directory control showing a
// scratch folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "PCDirUtils.h"
#include "ProgramTreeFixture.h"

#include <wx/dirctrl.h>
#include <wx/frame.h>

namespace {

using Names = std::vector<std::string>;

// The fixture is a scratch folder with two subfolders, three WAV files in different formats made
// by the sox command, a text file posing as a WAV, and plain text files. It is shown in a generic
// directory control set to its third filter, all files. sox must be on the path for SetUp to pass.
class PCDirCursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch.MakeDir("sub");
        scratch.MakeDir("other");
        // Only this 16-bit stereo file is expected to count as a usable WAV; the mono, 32-bit
        // float and text-only files must not.
        Sox("good.wav", "-r 44100 -c 2 -b 16");
        Sox("mono.wav", "-r 44100 -c 1 -b 16");
        Sox("float.wav", "-r 44100 -c 2 -e floating-point -b 32");
        Write("fake.wav", "not a wave file");
        Write("notes.txt", "text");
        Write("sub/inner.txt", "text");
        Write("other/inner.txt", "text");
        m_frame = new wxFrame(nullptr, wxID_ANY, "browser");
        // As the browser pane makes it, showing all files (the third filter).
        dir = new wxGenericDirCtrl(m_frame, wxID_ANY, scratch.Path(), wxDefaultPosition, wxSize(300, 400),
                                   wxDIRCTRL_SHOW_FILTERS | wxDIRCTRL_EDIT_LABELS,
                                   "Audio files (*.wav)|*.wav|VTPro files (*.vtp)|*.vtp|All files (*.*)|*.*", 2);
    }
    // Deleting the frame also deletes the directory control it owns.
    void TearDown() override { delete m_frame; }

    void Sox(const char* name, const char* format)
    {
        // Writes 0.1 s of a 440 Hz sine. The path is single-quoted for the shell, so file names
        // used here must not contain a quote.
        const std::string command =
            "sox -n " + std::string(format) + " '" + std::string(scratch.Path(name).fn_str()) + "' synth 0.1 sine 440";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    void Write(const char* name, const char* text) { std::ofstream(std::string(scratch.Path(name).fn_str())) << text; }

    // The loaded item of the path, searched through the whole tree.
    wxTreeItemId Find(const wxString& path, wxTreeItemId from = wxTreeItemId()) const
    {
        wxTreeCtrl* tree = dir->GetTreeCtrl();
        if (!from.IsOk())
            from = tree->GetRootItem();
        // Items without wxDirItemData, such as the root, are not matched, but their children are
        // still searched.
        const auto* data = dynamic_cast<const wxDirItemData*>(tree->GetItemData(from));
        if (data && wxFileName(data->m_path).SameAs(wxFileName(path)))
            return from;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(from, cookie); child.IsOk(); child = tree->GetNextSibling(child)) {
            const wxTreeItemId found = Find(path, child);
            if (found.IsOk())
                return found;
        }
        // The path is not loaded anywhere in the tree: an invalid id, which callers test with
        // IsOk.
        return wxTreeItemId();
    }
    // The names listed under the folder's item.
    Names Listing(const wxString& folder)
    {
        const wxTreeItemId item = Find(folder);
        Names names;
        wxTreeCtrl* tree = dir->GetTreeCtrl();
        // A folder that is not found gives an empty list, so Has then reports false.
        if (!item.IsOk())
            return names;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextSibling(child))
            names.emplace_back(tree->GetItemText(child).utf8_str());
        return names;
    }
    static bool Has(const Names& names, const char* name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    PCDirUtils On(const wxString& path)
    {
        // SetPath moves the control's selection, and the cursor is built on whatever is selected
        // at that moment.
        dir->SetPath(path);
        return PCDirUtils(dir);
    }

    ScratchDir scratch;
    wxGenericDirCtrl* dir = nullptr;

private:
    wxFrame* m_frame = nullptr;
};

// For each entry the cursor must tell a folder from a file and accept only the 16-bit stereo WAV.
// A folder's path comes back with a trailing slash, so sub gives path + "/" while good.wav gives
// its path unchanged.
TEST_F(PCDirCursor, TellsFoldersFilesAndUsableWAVFilesApart)
{
    struct Case {
        const char* name;
        bool isDir;
        bool isWAV;
    } cases[] = {
        {"sub", true, false},
        {"good.wav", false, true},
        {"mono.wav", false, false},
        {"float.wav", false, false},
        {"fake.wav", false, false},
        {"notes.txt", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = scratch.Path(c.name);
        PCDirUtils cursor = On(path);
        ASSERT_TRUE(cursor.IsOk());
        EXPECT_EQ(cursor.IsDir(), c.isDir);
        EXPECT_EQ(cursor.IsWAV(), c.isWAV);
        EXPECT_EQ(wxFileName(cursor.GetPath()).GetFullPath(), c.isDir ? path + "/" : path);
        EXPECT_EQ(cursor.GetTreeCtrl(), dir->GetTreeCtrl());
        EXPECT_EQ(cursor.GetId(), dir->GetTreeCtrl()->GetSelection());
    }
}

// With nothing selected, every query comes back empty or false and Delete does nothing.
TEST_F(PCDirCursor, WithoutASelectionItHoldsNothing)
{
    dir->GetTreeCtrl()->Unselect();
    PCDirUtils cursor(dir);
    EXPECT_FALSE(cursor.IsOk());
    EXPECT_EQ(cursor.GetPath(), "");
    EXPECT_FALSE(cursor.IsWAV());
    EXPECT_FALSE(cursor.Delete());
}

// Delete refuses a folder and leaves it and its content in place. On a file it removes the file,
// selects the parent folder and lists it afresh.
TEST_F(PCDirCursor, DeletesFilesButNeverFolders)
{
    PCDirUtils folder = On(scratch.Path("sub"));
    EXPECT_FALSE(folder.Delete());
    EXPECT_TRUE(wxFileName::DirExists(scratch.Path("sub")));
    EXPECT_TRUE(wxFileName::FileExists(scratch.Path("sub/inner.txt")));

    // The file must be listed beforehand, so its absence afterwards shows that the listing was
    // actually read again.
    ASSERT_TRUE(Has(Listing(scratch.Path()), "notes.txt"));
    PCDirUtils file = On(scratch.Path("notes.txt"));
    EXPECT_TRUE(file.Delete());
    EXPECT_FALSE(wxFileName::FileExists(scratch.Path("notes.txt")));
    // The folder is selected and re-read without the file.
    EXPECT_TRUE(file.IsDir());
    EXPECT_EQ(PCDirUtils(dir).GetPath(), scratch.Path() + "/");
    const Names after = Listing(scratch.Path());
    EXPECT_FALSE(Has(after, "notes.txt"));
    EXPECT_TRUE(Has(after, "good.wav"));
}

TEST_F(PCDirCursor, AFailedRemovalIsReported)
{
    // The file went behind the browser's back: nothing to remove, and the
    // folder is re-read all the same.
    PCDirUtils file = On(scratch.Path("sub/inner.txt"));
    ASSERT_EQ(unlink(scratch.Path("sub/inner.txt").fn_str()), 0);
    EXPECT_FALSE(file.Delete());
    // The selection has moved to sub, written with the trailing slash folders get.
    EXPECT_EQ(PCDirUtils(dir).GetPath(), scratch.Path("sub") + "/");
    EXPECT_FALSE(Has(Listing(scratch.Path("sub")), "inner.txt"));
}

// The control does not notice a file created behind it; the listing below shows added.txt missing
// until Refresh reads the folder again.
TEST_F(PCDirCursor, RefreshRereadsTheFolder)
{
    On(scratch.Path("sub/inner.txt"));
    Write("sub/added.txt", "new");
    EXPECT_FALSE(Has(Listing(scratch.Path("sub")), "added.txt"));

    // From a file: its folder is read again and the file stays shown.
    PCDirUtils file = On(scratch.Path("sub/inner.txt"));
    file.Refresh();
    EXPECT_TRUE(Has(Listing(scratch.Path("sub")), "added.txt"));

    // From an expanded folder.
    Write("sub/later.txt", "newer");
    PCDirUtils folder = On(scratch.Path("sub"));
    // The folder is expanded so that its children are loaded when Refresh reads them again.
    dir->GetTreeCtrl()->Expand(folder.GetId());
    folder.Refresh();
    EXPECT_TRUE(Has(Listing(scratch.Path("sub")), "later.txt"));
}

// An empty entry in the list is passed over, and the folders before and after it are still
// expanded with their content loaded.
TEST_F(PCDirCursor, SetExpansionsSkipsEmptyEntries)
{
    wxArrayString dirs;
    dirs.Add(scratch.Path("sub"));
    dirs.Add("");
    dirs.Add(scratch.Path("other"));
    PCDirUtils cursor(dir);
    cursor.SetExpansions(dirs);
    wxTreeCtrl* tree = dir->GetTreeCtrl();
    EXPECT_TRUE(tree->IsExpanded(Find(scratch.Path("sub"))));
    EXPECT_TRUE(tree->IsExpanded(Find(scratch.Path("other"))));
    EXPECT_TRUE(Has(Listing(scratch.Path("sub")), "inner.txt"));
}

// A cursor built from a tree event takes its control and item from the event, and can delete
// through it just like a cursor built from the control.
TEST_F(PCDirCursor, StandsOnTheItemOfATreeEvent)
{
    dir->SetPath(scratch.Path("good.wav"));
    wxTreeEvent event(wxEVT_TREE_SEL_CHANGED, dir->GetTreeCtrl(), dir->GetTreeCtrl()->GetSelection());
    PCDirUtils cursor(event);
    EXPECT_EQ(cursor.GetTreeCtrl(), dir->GetTreeCtrl());
    EXPECT_TRUE(cursor.IsWAV());
    // Deleting through an event's cursor reaches the directory control.
    EXPECT_TRUE(cursor.Delete());
    EXPECT_FALSE(wxFileName::FileExists(scratch.Path("good.wav")));
}

// Here the event's object is the wxGenericDirCtrl rather than its tree, so the cursor has no tree
// and no item. Select, Refresh and Delete then change nothing, and the file stays.
TEST_F(PCDirCursor, AnEventOfAnotherControlLeavesTheCursorNowhere)
{
    dir->SetPath(scratch.Path("good.wav"));
    wxTreeEvent event(wxEVT_TREE_SEL_CHANGED, dir->GetTreeCtrl(), dir->GetTreeCtrl()->GetSelection());
    event.SetEventObject(dir);
    PCDirUtils cursor(event);
    EXPECT_EQ(cursor.GetTreeCtrl(), nullptr);
    EXPECT_FALSE(cursor.GetId().IsOk());
    EXPECT_FALSE(cursor.IsOk());
    cursor.Select();
    cursor.Refresh();
    EXPECT_FALSE(cursor.Delete());
    EXPECT_TRUE(wxFileName::FileExists(scratch.Path("good.wav")));
}

}  // namespace
