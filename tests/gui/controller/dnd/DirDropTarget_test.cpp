/*
 * Tests that the file browser's drop target, placed on the tree inside a wxGenericDirCtrl, turns a
 * file drop on a folder or file row into a tree end-drag event, and refuses a drop beside a row.
 * SetUp writes real scratch files and builds a shown frame. ItemOf opens the browser to a path to
 * get that path's tree item. Drop calls the target's OnDropFiles directly, checks that nothing has
 * reached the recorder yet, and then pumps pending events so the queued event arrives. TearDown
 * destroys the frame and pumps again so the deferred deletion of the top-level window runs.
 */
#include "DirDropTarget.h"

#include <gtest/gtest.h>
#include <wx/dirctrl.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "DropRecorder.h"
#include "EventPump.h"
#include "GUIIds.h"
#include "ScratchFolder.h"
#include "TestFrame.h"

namespace {

// The file browser as the program builds it, opened on a scratch folder
// holding the folder "Drums" with "kick.wav", its drop target on the
// inner tree.
class DirDropTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_scratch.MakeDir("Drums");
        // Writing bytes makes kick.wav a real file on disk, so the browser lists it under Drums.
        wxFFile(m_scratch.Path("Drums/kick.wav"), "wb").Write("RIFF", 4);
        m_frame = new wxFrame(nullptr, wxID_ANY, "File browser drops", wxDefaultPosition, wxSize(400, 420));
        // Default filter index 0 is the .wav filter, so kick.wav stays visible in the tree.
        m_browser = new wxGenericDirCtrl(m_frame, ID_PCBROWSER, wxEmptyString, wxDefaultPosition, wxSize(100, 100),
                                         wxDIRCTRL_SHOW_FILTERS | wxDIRCTRL_EDIT_LABELS | wxRAISED_BORDER,
                                         "Audio files (*.wav)|*.wav|VTPro files (*.vtp)|*.vtp|All files (*.*)|*.*", 0,
                                         "treeCtrl");
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(m_browser, 1, wxGROW);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
        m_tree = m_browser->GetTreeCtrl();
        // The target sits on the inner tree, and drop points are in that tree's client
        // coordinates. The recorder stands in for the program's handler.
        m_tree->SetDropTarget(new DirDropTarget(&m_recorder, m_browser));
    }

    void TearDown() override
    {
        m_frame->Destroy();
        // The frame's deletion is deferred, so events must run before the next test builds another
        // frame.
        EventPump::RunPending();
    }

    // The item of the path, opened up to it.
    wxTreeItemId ItemOf(const wxString& path)
    {
        // SetPath expands the tree down to the path and selects it, so the selection is that
        // path's item.
        m_browser->SetPath(path);
        return m_tree->GetSelection();
    }

    bool Drop(const wxPoint& at, const wxArrayString& paths)
    {
        const size_t before = m_recorder.Count();
        // Calls the handler as the platform would at the end of a drag.
        const bool accepted = TargetOf(m_tree)->OnDropFiles(at.x, at.y, paths);
        EXPECT_EQ(m_recorder.Count(), before) << "the event must wait for the drag to end";
        // The event is only delivered once the pending events run.
        EventPump::RunPending();
        return accepted;
    }

    ScratchFolder m_scratch;
    DropRecorder m_recorder;
    wxFrame* m_frame = nullptr;
    wxGenericDirCtrl* m_browser = nullptr;
    wxTreeCtrl* m_tree = nullptr;
};

TEST_F(DirDropTest, DropOnAFolderOrAFileNamesThatItemOfTheInnerTree)
{
    // The inner tree of a wxGenericDirCtrl carries wxID_TREECTRL, not ID_PCBROWSER, and the events
    // below must carry that id.
    ASSERT_EQ(m_tree->GetId(), wxID_TREECTRL);
    const struct {
        const char* what;
        wxString path;
    } cases[] = {
        {"folder", m_scratch.Path("Drums")},
        {"file", m_scratch.Path("Drums/kick.wav")},
    };
    // The recorder keeps every case's event, so index counts the events expected so far.
    size_t index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wxTreeItemId item = ItemOf(c.path);
        ASSERT_TRUE(item.IsOk());
        const wxPoint at = LabelCentre(m_tree, item);
        // Two paths are dropped, but only the first, snare.wav, travels in the event's string.
        EXPECT_TRUE(Drop(at, Paths({"/music/snare.wav", "/music/hat.wav"})));
        ASSERT_EQ(m_recorder.Count(), index + 1);
        const wxTreeEvent& event = m_recorder.Tree(index++);
        EXPECT_EQ(event.GetEventType(), wxEVT_TREE_END_DRAG);
        EXPECT_EQ(event.GetId(), wxID_TREECTRL);
        EXPECT_EQ(event.GetEventObject(), m_tree);
        EXPECT_EQ(event.GetItem(), item);
        EXPECT_EQ(event.GetString(), "/music/snare.wav");
    }
    TestFrame::Screenshot(m_frame, "dnd_file_browser");
}

TEST_F(DirDropTest, DropBesideAnItemIsRefused)
{
    const wxTreeItemId item = ItemOf(m_scratch.Path("Drums/kick.wav"));
    ASSERT_TRUE(item.IsOk());
    m_tree->EnsureVisible(item);
    wxRect text;
    ASSERT_TRUE(m_tree->GetBoundingRect(item, text, true));
    // Checks that 20 pixels right of the label still lies inside the tree, so the refusal comes
    // from missing the label, not from missing the window.
    ASSERT_LT(text.GetRight() + 20, m_tree->GetClientSize().x);
    EXPECT_FALSE(Drop(wxPoint(text.GetRight() + 20, text.y + text.height / 2), Paths({"/music/snare.wav"})));
    // A refused drop must post nothing at all.
    EXPECT_EQ(m_recorder.Count(), 0u);
}

}  // namespace
