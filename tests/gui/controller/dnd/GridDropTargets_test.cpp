/*
 * Tests the composer grid's drop target and the six loop pads' targets, all reporting to one
 * DropRecorder. Build must run first in each test: it lays out a shown 6-row wxGrid with 24-pixel
 * rows and labels above a GroupSetupPane, then installs a ProgramGridDropTarget on the grid and a
 * LoopDropTarget on each pad. Drop calls a target's OnDropFiles, checks that the event is
 * deferred, and then pumps events. ExpectRow checks the recorded grid end-drag event: the grid's
 * id and object, the row, column -1, position (-1,-1), selecting with no modifier keys, and the
 * first dropped path.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "DropRecorder.h"
#include "EventPump.h"
#include "GUIIds.h"
#include "GroupSetupPane.h"
#include "LoopDropTarget.h"
#include "ProgramGridDropTarget.h"
#include "TestFrame.h"

namespace {

// The composer grid as the program builds it (24-pixel labels, six rows of
// 24 pixels), as high as given, above the loop group programmer whose pads
// carry loop drop targets; all targets report to the recorder.
class GridDropTest : public testing::Test {
protected:
    // The grid's height is a parameter so that one test can make it short enough to scroll. The
    // frame adds 360 pixels for the pane below.
    void Build(int gridHeight)
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Composer drops", wxDefaultPosition, wxSize(640, gridHeight + 360));
        m_grid = new wxGrid(m_frame, ID_PROGRAMGRID, wxDefaultPosition, wxSize(600, gridHeight),
                            wxRAISED_BORDER | wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE, "grid");
        m_grid->SetDefaultColSize(75);
        m_grid->SetDefaultRowSize(24);
        m_grid->SetColLabelSize(24);
        m_grid->SetRowLabelSize(24);
        // Six rows, one for each of the six pads, with whole-row selection.
        m_grid->CreateGrid(6, 7, wxGrid::wxGridSelectRows);
        m_pane = new GroupSetupPane(m_frame, ID_GROUPSETUPPANE);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_grid, 0, wxGROW);
        sizer->Add(m_pane, 0);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
        // Lets the pending size events settle the windows before the targets are installed and
        // points are measured.
        EventPump::RunPending();
        // wxGrid hands this target to its cell window, so drops must be aimed at Cells() and use
        // that window's coordinates.
        m_grid->SetDropTarget(new ProgramGridDropTarget(&m_recorder, m_grid));
        // Pad n is given loop n, and the tests expect its drop to name grid row n.
        for (int loop = 0; loop < 6; ++loop)
            Pad(loop)->SetDropTarget(new LoopDropTarget(&m_recorder, m_grid, loop));
    }

    void TearDown() override
    {
        // Guards against a test that ends before Build has made the frame.
        if (m_frame)
            m_frame->Destroy();
        EventPump::RunPending();
    }

    wxWindow* Cells() const { return m_grid->GetGridWindow(); }

    wxStaticBitmap* Pad(int loop) const
    {
        // Pads A to F in order, so callers pass loop indices 0 to 5.
        wxStaticBitmap* pads[] = {m_pane->m_LoopPadA, m_pane->m_LoopPadB, m_pane->m_LoopPadC,
                                  m_pane->m_LoopPadD, m_pane->m_LoopPadE, m_pane->m_LoopPadF};
        return pads[loop];
    }

    bool Drop(wxWindow* window, const wxPoint& at, const wxArrayString& paths)
    {
        const size_t before = m_recorder.Count();
        const bool accepted = TargetOf(window)->OnDropFiles(at.x, at.y, paths);
        // A nonzero difference would mean the target delivered the event synchronously, inside the
        // drop.
        EXPECT_EQ(m_recorder.Count(), before) << "the event must wait for the drag to end";
        EventPump::RunPending();
        return accepted;
    }

    void ExpectRow(size_t index, int row, const wxString& path)
    {
        ASSERT_GT(m_recorder.Count(), index);
        const wxGridEvent& event = m_recorder.Grid(index);
        EXPECT_EQ(event.GetEventType(), wxEVT_COMMAND_GRID_END_DRAG);
        EXPECT_EQ(event.GetId(), ID_PROGRAMGRID);
        EXPECT_EQ(event.GetEventObject(), m_grid);
        EXPECT_EQ(event.GetRow(), row);
        // Column -1 and position (-1,-1) mark an event that names a whole row, not a cell or a
        // pixel.
        EXPECT_EQ(event.GetCol(), -1);
        EXPECT_EQ(event.GetPosition(), wxPoint(-1, -1));
        EXPECT_TRUE(event.Selecting());
        EXPECT_FALSE(event.ControlDown() || event.ShiftDown() || event.AltDown() || event.MetaDown());
        EXPECT_EQ(event.GetString(), path);
    }

    DropRecorder m_recorder;
    wxFrame* m_frame = nullptr;
    wxGrid* m_grid = nullptr;
    GroupSetupPane* m_pane = nullptr;
};

TEST_F(GridDropTest, EveryRowTakesADropOnItsCells)
{
    Build(200);
    TestFrame::Screenshot(m_frame, "dnd_composer");
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        const wxString path = wxString::Format("/music/loop%d.wav", row);
        // The drop lands on column 3, yet ExpectRow still requires column -1.
        EXPECT_TRUE(Drop(Cells(), CellCentre(m_grid, row, 3), wxArrayString(1, &path)));
        ExpectRow(size_t(row), row, path);
    }
}

// The grid puts its drop target on its cell area, below and beside the
// labels: rows count from the top of that window.
TEST_F(GridDropTest, RowsCountFromTheTopOfTheCells)
{
    Build(200);
    // The grid window itself holds no target; only its cell area does.
    ASSERT_EQ(m_grid->GetDropTarget(), nullptr);
    ASSERT_NE(TargetOf(Cells()), nullptr);
    // Confirms that the cell area begins at (24,24) in grid coordinates, so the points below count
    // from the first row, not from the labels.
    ASSERT_EQ(m_grid->ScreenToClient(Cells()->ClientToScreen(wxPoint(0, 0))), wxPoint(24, 24))
        << "the cells should start after the 24-pixel labels";

    // Near the top edges of rows 0 and 1, and the first pixel of row 5.
    EXPECT_TRUE(Drop(Cells(), wxPoint(30, 2), Paths({"/music/top.wav"})));
    // Worked rows: y=2 gives 2/24 = row 0, y=26 gives row 1, and y=120 = 5×24 is the first pixel
    // of row 5.
    EXPECT_TRUE(Drop(Cells(), wxPoint(30, 24 + 2), Paths({"/music/second.wav"})));
    EXPECT_TRUE(Drop(Cells(), wxPoint(30, 5 * 24), Paths({"/music/last.wav"})));
    ExpectRow(0, 0, "/music/top.wav");
    ExpectRow(1, 1, "/music/second.wav");
    ExpectRow(2, 5, "/music/last.wav");

    // Below the last row, and outside the window, there is no row.
    EXPECT_FALSE(Drop(Cells(), wxPoint(30, 6 * 24 + 2), Paths({"/music/a.wav"})));
    EXPECT_FALSE(Drop(Cells(), wxPoint(30, -3), Paths({"/music/b.wav"})));
    EXPECT_EQ(m_recorder.Count(), 3u);
}

TEST_F(GridDropTest, AScrolledGridNamesTheRowShownUnderThePoint)
{
    // Room for the labels, about three rows and the scroll bar.
    Build(24 + 3 * 24 + 30);
    // Scrolling to row 5 gives the view a nonzero start, which the assertion below requires.
    m_grid->MakeCellVisible(5, 0);
    EventPump::RunPending();
    int x = 0;
    int y = 0;
    m_grid->GetViewStart(&x, &y);
    ASSERT_GT(y, 0) << "the grid should have scrolled down";
    TestFrame::Screenshot(m_frame, "dnd_composer_scrolled");

    for (int row : {5, 4}) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(m_grid->IsVisible(row, 1, false));
        // CellCentre subtracts the scrolled pixels, so the point lies on the row as it is shown.
        EXPECT_TRUE(Drop(Cells(), CellCentre(m_grid, row, 1), Paths({"/music/scrolled.wav"})));
    }
    // The top pixel of the cell area shows the row scrolled to, not row 0.
    int unitX = 0;
    int unitY = 0;
    m_grid->GetScrollPixelsPerUnit(&unitX, &unitY);
    // Scroll units become pixels, then a row: with a view start of 4 and 15 pixels per unit, the
    // top pixel is 60 and the row is 60/24 = 2.
    const int topRow = y * unitY / 24;
    ASSERT_GT(topRow, 0);
    // Pixel y=0 of the cell area must name that scrolled-to row, proving that the target adds the
    // scroll offset.
    EXPECT_TRUE(Drop(Cells(), wxPoint(30, 0), Paths({"/music/top.wav"})));
    ExpectRow(0, 5, "/music/scrolled.wav");
    ExpectRow(1, 4, "/music/scrolled.wav");
    ExpectRow(2, topRow, "/music/top.wav");
}

TEST_F(GridDropTest, EachPadStandsForItsLoopsRow)
{
    Build(200);
    for (int loop = 0; loop < 6; ++loop) {
        SCOPED_TRACE(loop);
        const wxSize size = Pad(loop)->GetClientSize();
        // Two paths are dropped, and only the first, pad.wav, must appear in the event.
        EXPECT_TRUE(Drop(Pad(loop), wxPoint(size.x / 2, size.y / 2), Paths({"/music/pad.wav", "/music/x.wav"})));
        ExpectRow(size_t(loop), loop, "/music/pad.wav");
    }
}

TEST_F(GridDropTest, PadCDeliversWhatRowTwoDelivers)
{
    Build(200);
    // Pad index 2 is pad C. Its drop must match, field for field, a drop on a cell of row 2.
    EXPECT_TRUE(Drop(Pad(2), wxPoint(3, 3), Paths({"/music/c.wav"})));
    EXPECT_TRUE(Drop(Cells(), CellCentre(m_grid, 2, 0), Paths({"/music/c.wav"})));
    ASSERT_EQ(m_recorder.Count(), 2u);
    const wxGridEvent& pad = m_recorder.Grid(0);
    const wxGridEvent& row = m_recorder.Grid(1);
    EXPECT_EQ(pad.GetEventType(), row.GetEventType());
    EXPECT_EQ(pad.GetId(), row.GetId());
    // The pad's event also names the grid as its object, not the pad.
    EXPECT_EQ(pad.GetEventObject(), row.GetEventObject());
    EXPECT_EQ(pad.GetRow(), row.GetRow());
    EXPECT_EQ(pad.GetCol(), row.GetCol());
    EXPECT_EQ(pad.GetPosition(), row.GetPosition());
    EXPECT_EQ(pad.GetString(), row.GetString());
}

TEST_F(GridDropTest, APadRefusesADropWithoutAPath)
{
    Build(200);
    // An empty path list is refused both by a pad and by the cells, and posts nothing.
    EXPECT_FALSE(Drop(Pad(0), wxPoint(3, 3), wxArrayString()));
    EXPECT_FALSE(Drop(Cells(), CellCentre(m_grid, 0, 0), wxArrayString()));
    EXPECT_EQ(m_recorder.Count(), 0u);
}

}  // namespace
