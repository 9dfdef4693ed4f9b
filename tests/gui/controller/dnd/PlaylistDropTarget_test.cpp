/*
 * Tests the playlist drop target on two trees side by side: the unit's flash playlist, filled from
 * programs built in memory, and the arranger, filled from playlist folders written on disk. Build
 * creates both trees in the program's style and gives each its own PlaylistDropTarget reporting to
 * the recorder. FillUnit and FillArranger then populate them through the shared tree fixture, and
 * ProTreeUtils finds items by program, loop or playlist path. Drop calls OnDropFiles directly and
 * requires the end-drag event to arrive only after pending events run. ExpectEvent checks that the
 * event names the tree, the item under the point (or none), and the first dropped path.
 */
#include "PlaylistDropTarget.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include "DropRecorder.h"
#include "EventPump.h"
#include "GUIIds.h"
#include "ProgramTreeFixture.h"
#include "TestFrame.h"

namespace {

// Both trees share one style so that they lay out and hit-test alike.
constexpr long TREE_STYLE =
    wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT | wxRAISED_BORDER;

// The flash playlist and the arranger side by side, as tall as given, each
// with its drop target reporting to the recorder.
class PlaylistDropTest : public testing::Test {
protected:
    void Build(int treeHeight)
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Playlist drops", wxDefaultPosition, wxSize(560, treeHeight + 40));
        m_flash = new wxTreeCtrl(m_frame, ID_PROBROWSER, wxDefaultPosition, wxSize(270, treeHeight), TREE_STYLE);
        m_arranger = new wxTreeCtrl(m_frame, ID_PCARRANGER, wxDefaultPosition, wxSize(270, treeHeight), TREE_STYLE);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(m_flash, 1, wxGROW);
        sizer->Add(m_arranger, 1, wxGROW);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
        m_flash->SetDropTarget(new PlaylistDropTarget(&m_recorder, m_flash));
        // Each target is bound to its own tree, so its events carry that tree's id and object.
        m_arranger->SetDropTarget(new PlaylistDropTarget(&m_recorder, m_arranger));
    }

    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        EventPump::RunPending();
    }

    void FillUnit(const std::vector<int>& numbers)
    {
        std::vector<CProgramFile> programs;
        for (int n : numbers)
            programs.push_back(MakeProgram(n, {{0, "Kick"}, {2, "Bass"}}));
        BuildUnitTree(m_flash, programs);
    }

    // Playlists "Live" (programs 1 and 2) and "Studio" (program 5).
    void FillArranger()
    {
        m_root.MakeDir("Live");
        m_root.MakeDir("Studio");
        // The second argument is the program index, written one higher in the file name: index 1
        // goes to P-02.
        WriteProgramFile(m_root.Path("Live/P-02.vtp"), 1, {{0, "Pad"}});
        WriteProgramFile(m_root.Path("Live/P-03.vtp"), 2, {{1, "Lead"}});
        WriteProgramFile(m_root.Path("Studio/P-06.vtp"), 5, {{0, "Choir"}});
        // Rebuilds the arranger from the playlist folders under the scratch root.
        ProTreeUtils(m_arranger).UpdateTree(wxFileName::DirName(m_root.Path()));
    }

    // Full path of a playlist folder, the form that Init takes to find that playlist's item.
    wxString Link(const char* playlist) const { return wxFileName(m_root.Path(), playlist).GetFullPath(); }

    // Drops the paths at the point; the event may only arrive from the
    // event loop, after the drop has returned.
    bool Drop(wxTreeCtrl* tree, const wxPoint& at, const wxArrayString& paths)
    {
        const size_t before = m_recorder.Count();
        const bool accepted = TargetOf(tree)->OnDropFiles(at.x, at.y, paths);
        EXPECT_EQ(m_recorder.Count(), before) << "the event must wait for the drag to end";
        // The event is only delivered once the pending events run.
        EventPump::RunPending();
        return accepted;
    }

    void ExpectEvent(size_t index, wxTreeCtrl* tree, const wxTreeItemId& item, const wxString& path)
    {
        ASSERT_GT(m_recorder.Count(), index);
        const wxTreeEvent& event = m_recorder.Tree(index);
        EXPECT_EQ(event.GetEventType(), wxEVT_TREE_END_DRAG);
        EXPECT_EQ(event.GetId(), tree->GetId());
        EXPECT_EQ(event.GetEventObject(), tree);
        EXPECT_EQ(event.GetItem(), item);
        EXPECT_EQ(event.GetString(), path);
    }

    ScratchFolder m_root;
    DropRecorder m_recorder;
    wxFrame* m_frame = nullptr;
    wxTreeCtrl* m_flash = nullptr;
    wxTreeCtrl* m_arranger = nullptr;
};

TEST_F(PlaylistDropTest, DropOnAnItemNamesThatItem)
{
    Build(300);
    FillUnit({0, 3, 7});
    FillArranger();
    TestFrame::Screenshot(m_frame, "dnd_playlist_trees");

    const struct {
        const char* what;
        wxTreeCtrl* tree;
        wxTreeItemId item;
    } cases[] = {
        {"the unit's playlist", m_flash, ProTreeUtils(m_flash).Init(wxString(ProTreeUtils::UNIT_PLAYLIST)).GetId()},
        {"unit program 4", m_flash, ProTreeUtils(m_flash).Init(3).GetId()},
        {"loop C of unit program 8", m_flash, ProTreeUtils(m_flash).Init(7, 2).GetId()},
        {"playlist Studio", m_arranger, ProTreeUtils(m_arranger).Init(Link("Studio")).GetId()},
        {"program 3 of Live", m_arranger, ProTreeUtils(m_arranger).Init(Link("Live"), 2).GetId()},
    };
    size_t index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.item.IsOk());
        const wxPoint label = LabelCentre(c.tree, c.item);
        // LabelCentre returns (-1,-1) when the item has no bounding rect, so this catches an item
        // that cannot be shown.
        ASSERT_NE(label, wxPoint(-1, -1));
        // Each case drops its own path, so its event can be told apart from the others.
        const wxString path = wxString::Format("/music/%s.vtp", c.what);
        EXPECT_TRUE(Drop(c.tree, label, wxArrayString(1, &path)));
        ExpectEvent(index++, c.tree, c.item, path);
    }
    // One event per drop and no extras.
    EXPECT_EQ(m_recorder.Count(), index);
}

TEST_F(PlaylistDropTest, DropOnAnItemsIconCountsAsOnTheItem)
{
    Build(300);
    FillUnit({3});
    const wxTreeItemId program = ProTreeUtils(m_flash).Init(3).GetId();
    m_flash->EnsureVisible(program);
    wxRect text;
    ASSERT_TRUE(m_flash->GetBoundingRect(program, text, true));
    int width = 0;
    int height = 0;
    ASSERT_NE(m_flash->GetImageList(), nullptr);
    m_flash->GetImageList()->GetSize(0, width, height);
    // Half an icon width left of the label, less one pixel: with 16-pixel icons and a label at
    // x=40, the point is 40 − 8 − 1 = 31.
    const wxPoint icon(text.x - width / 2 - 1, text.y + text.height / 2);
    int flags = 0;
    ASSERT_EQ(m_flash->HitTest(icon, flags), program);
    // The hit test proves that the point is on the icon, not on the label.
    ASSERT_TRUE(flags & wxTREE_HITTEST_ONITEMICON);

    EXPECT_TRUE(Drop(m_flash, icon, Paths({"/music/P-04.vtp"})));
    ExpectEvent(0, m_flash, program, "/music/P-04.vtp");
}

TEST_F(PlaylistDropTest, DropBesideOrBelowTheItemsOfAFilledTreeIsRefused)
{
    Build(300);
    FillUnit({0, 3});
    FillArranger();
    for (wxTreeCtrl* tree : {m_flash, m_arranger}) {
        SCOPED_TRACE(tree == m_flash ? "flash playlist" : "arranger");
        const wxTreeItemId first = ProTreeUtils(tree).InitFirstProgramOrPlaylist().GetId();
        ASSERT_TRUE(first.IsOk());
        wxRect text;
        ASSERT_TRUE(tree->GetBoundingRect(first, text, true));
        const wxSize client = tree->GetClientSize();
        ASSERT_LT(text.GetRight() + 20, client.x);
        const wxPoint beside(text.GetRight() + 20, text.y + text.height / 2);
        // Three pixels above the client bottom lies below the two-program tree's last row, as the
        // next assertion checks.
        const wxPoint below(client.x / 2, client.y - 3);
        int flags = 0;
        ASSERT_FALSE(tree->HitTest(below, flags).IsOk()) << "the tree should end above its bottom";

        EXPECT_FALSE(Drop(tree, beside, Paths({"/music/P-01.vtp"})));
        EXPECT_FALSE(Drop(tree, below, Paths({"/music/P-01.vtp"})));
    }
    EXPECT_EQ(m_recorder.Count(), 0u);
}

TEST_F(PlaylistDropTest, AnEmptyTreeTakesADropAnywhereWithNoItem)
{
    Build(300);
    // The scratch root has no subfolders, so the arranger stays empty.
    ProTreeUtils(m_arranger).UpdateTree(wxFileName::DirName(m_root.Path()));
    ASSERT_EQ(m_arranger->GetCount(), 0u);

    // On an empty tree, even a point far from any item is taken, and the event names no item.
    EXPECT_TRUE(Drop(m_arranger, wxPoint(40, 200), Paths({"/music/P-05.vtp"})));
    ExpectEvent(0, m_arranger, wxTreeItemId(), "/music/P-05.vtp");
}

TEST_F(PlaylistDropTest, ScrolledTreeStillNamesTheItemUnderThePoint)
{
    Build(150);
    std::vector<int> numbers;
    for (int n = 0; n < 40; ++n)
        numbers.push_back(n);
    FillUnit(numbers);
    // Forty programs overflow a 150-pixel tree. LabelCentre's EnsureVisible scrolls to program 36,
    // and the point is given in scrolled client coordinates.
    const wxTreeItemId deep = ProTreeUtils(m_flash).Init(35).GetId();
    const wxPoint at = LabelCentre(m_flash, deep);
    ASSERT_GT(m_flash->GetScrollPos(wxVERTICAL), 0) << "the tree should have scrolled to the item";
    TestFrame::Screenshot(m_frame, "dnd_playlist_scrolled");

    EXPECT_TRUE(Drop(m_flash, at, Paths({"/music/P-36.vtp"})));
    ExpectEvent(0, m_flash, deep, "/music/P-36.vtp");
}

TEST_F(PlaylistDropTest, OnlyTheFirstOfSeveralPathsTravelsAndEachDropPostsItsOwn)
{
    Build(300);
    FillArranger();
    const wxTreeItemId studio = ProTreeUtils(m_arranger).Init(Link("Studio")).GetId();
    const wxPoint at = LabelCentre(m_arranger, studio);

    // Three paths are dropped, and only /a/P-01.vtp must travel.
    EXPECT_TRUE(Drop(m_arranger, at, Paths({"/a/P-01.vtp", "/b/P-02.vtp", "/c/P-03.vtp"})));
    // A second drop must post a second event rather than reuse the first.
    EXPECT_TRUE(Drop(m_arranger, at, Paths({"/d/P-09.vtp"})));
    ASSERT_EQ(m_recorder.Count(), 2u);
    ExpectEvent(0, m_arranger, studio, "/a/P-01.vtp");
    ExpectEvent(1, m_arranger, studio, "/d/P-09.vtp");
}

TEST_F(PlaylistDropTest, ADropWithoutAPathIsRefused)
{
    Build(300);
    FillArranger();
    const wxPoint at = LabelCentre(m_arranger, ProTreeUtils(m_arranger).Init(Link("Live")).GetId());
    EXPECT_FALSE(Drop(m_arranger, at, wxArrayString()));
    // An empty path list and a single empty path are both refused.
    EXPECT_FALSE(Drop(m_arranger, at, Paths({""})));
    EXPECT_EQ(m_recorder.Count(), 0u);
}

TEST_F(PlaylistDropTest, WithoutAHandlerADropIsStillTaken)
{
    Build(300);
    FillArranger();
    // Replaces the recorder-bound target with one that has no handler. The tree deletes the old
    // target.
    m_arranger->SetDropTarget(new PlaylistDropTarget(nullptr, m_arranger));
    const wxPoint at = LabelCentre(m_arranger, ProTreeUtils(m_arranger).Init(Link("Live")).GetId());
    // The drop is still accepted, but no event reaches the recorder.
    EXPECT_TRUE(Drop(m_arranger, at, Paths({"/music/P-01.vtp"})));
    EXPECT_EQ(m_recorder.Count(), 0u);
}

}  // namespace
