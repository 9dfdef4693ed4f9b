/*
 * Unit tests for ProgramGridTable, the grid model that shows the six loops of one program as rows
 * and seven loop settings as columns. The tests read and edit cells through the table's text, long
 * and attribute calls, and some attach the table to a real wxGrid in a frame so that editors,
 * read-only cells and refreshes are seen as the grid sees them. Each test starts from
 * SetProgram(nullptr), which gives an empty program with a fresh sample block. Fill turns a loop
 * into a loop with a sample so that its cells become editable. Further tests check program
 * adoption, loop groups, custom lengths and single-loop emptying, and compare the length tables
 * with CProgramFile's.
 */
#include "ProgramGridTable.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/spinctrl.h>

#include "CSampleMemoryAllocator.h"
#include "EmptyProgramFile.h"

namespace {

// A grid that counts its refreshes, so the table's ForceRefresh is visible.
class CountingGrid : public wxGrid {
public:
    explicit CountingGrid(wxWindow* parent) : wxGrid(parent, wxID_ANY) {}
    // Counts every Refresh call, including those made through ForceRefresh, then passes it on so
    // the grid still repaints.
    void Refresh(bool erase = true, const wxRect* rect = nullptr) override
    {
        ++refreshes;
        wxGrid::Refresh(erase, rect);
    }
    int refreshes = 0;
};

// A real frame holding a grid that shows the table, as the composer does.
class GridWindow {
public:
    explicit GridWindow(ProgramGridTable& table)
        : m_frame(new wxFrame(nullptr, wxID_ANY, "composer")), grid(new CountingGrid(m_frame))
    {
        // Passing false means the grid does not own the table, so deleting the frame leaves the
        // test fixture's table intact.
        grid->SetTable(&table, false);
    }
    void Show() { m_frame->Show(); }
    // The frame takes the grid with it, as closing the main window does;
    // the table stays behind.
    ~GridWindow() { delete m_frame; }

private:
    wxFrame* m_frame;

public:
    CountingGrid* grid;
};

// Returns a reference into the table's own loop data, so tests can set fields directly and then
// read them back through the table's cell calls.
CSampleInfo& LoopOf(ProgramGridTable& table, int n)
{
    return table.GetSampleFile(n).m_cInfo;
}

// Gives loop n a sample so its cells are editable.
void Fill(ProgramGridTable& table, int n)
{
    CSampleInfo& loop = LoopOf(table, n);
    // Three flags must agree for a loop to count as filled: the loop's own empty byte, the table's
    // per-loop flag and the program-wide flag.
    loop.m_ucEmpty = 0;
    table.m_bLoopEmpty[n] = false;
    table.m_bProgramEmpty = false;
}

class ProgramGridTableTest : public testing::Test {
protected:
    // SetProgram(nullptr) also raises the updated flag, so tests that check that flag clear it
    // first.
    void SetUp() override { table.SetProgram(nullptr); }
    ProgramGridTable table;
};

TEST_F(ProgramGridTableTest, ShowsEveryColumnOfALoop)
{
    Fill(table, 2);
    CSampleInfo& loop = LoopOf(table, 2);
    // The name is stored as UTF-8 bytes, and GetValue must decode it into the accented wide string
    // shown in the cases.
    std::strcpy(loop.m_szLoopName, "Groove \xC3\xA9t\xC3\xA9");
    // This sets the autoplay bit 0x01 and puts mode value 2 in bits 1 and 2, so the row should
    // read as "play" and "one-shot".
    loop.m_ucConfig = 0x80 | 0x01 | (2 << 1);
    loop.m_wVolume = 21;
    loop.m_wSync = 33;
    loop.m_wNumBeatQuarters = 6;
    loop.m_wRecTempo = 1205;

    // Traced values: volume 21 minus 15 gives "+6 dB", a tempo of 1205 in tenths gives "120.5",
    // six beat quarters read as "1½", and column 7 or -1 reads as "?".
    const struct {
        int col;
        wxString text;
    } cases[] = {
        {0, wxString::FromUTF8("Groove \xC3\xA9t\xC3\xA9")},
        {1, "play"},
        {2, "one-shot"},
        {3, "+6 dB"},
        {4, " 2-2 "},
        {5, wxString(L"1\u00BD")},
        {6, "120.5"},
        {7, "?"},
        {-1, "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.GetValue(2, c.col), c.text) << "column " << c.col;
    // Even loop 0, which is still empty, reports no empty cell.
    for (int col = 0; col < 7; ++col)
        EXPECT_FALSE(table.IsEmptyCell(0, col));
    EXPECT_EQ(table.GetNumberRows(), 6);
    EXPECT_EQ(table.GetNumberCols(), 7);
}

TEST_F(ProgramGridTableTest, LabelsNameLoopsAndColumns)
{
    const char* rows[] = {"A", "B", "C", "D", "E", "F"};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(table.GetRowLabelValue(row), rows[row]);
    const char* cols[] = {"Loop Name", "AutoPlay", "Loop Mode", "Volume", "Sync", "Beats", "BPM"};
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(table.GetColLabelValue(col), cols[col]);
    // Labels outside the six rows and seven columns come back as empty strings, not "?".
    EXPECT_EQ(table.GetColLabelValue(7), "");
    EXPECT_EQ(table.GetRowLabelValue(-1), "");
}

TEST_F(ProgramGridTableTest, AnswersLongOnlyForTheVolume)
{
    const struct {
        int col;
        const char* type;
        bool expected;
    } cases[] = {
        {0, "string", true}, {3, "string", true}, {6, "string", true},
        {3, "long", true},   {0, "long", false},  {4, "long", false},
        {3, "double", false}, {3, "bool", false}, {1, "String", false},
    };
    for (const auto& c : cases) {
        // Every column accepts "string", only the volume column accepts "long", and type names are
        // matched case-sensitively, so "String" is refused.
        EXPECT_EQ(table.CanGetValueAs(1, c.col, c.type), c.expected) << c.col << " " << c.type;
        EXPECT_EQ(table.CanSetValueAs(1, c.col, c.type), c.expected) << c.col << " " << c.type;
    }
}

TEST_F(ProgramGridTableTest, VolumeTravelsAsDecibelsThroughTheLongPath)
{
    // An empty loop stores 15 and reads as 0 dB, so decibels equal the stored value minus 15: 6
    // gives 21 and -15 gives 0.
    EXPECT_EQ(LoopOf(table, 0).m_wVolume, 15);
    EXPECT_EQ(table.GetValueAsLong(0, 3), 0);
    table.SetValueAsLong(0, 3, 6);
    EXPECT_EQ(LoopOf(table, 0).m_wVolume, 21);
    EXPECT_EQ(table.GetValueAsLong(0, 3), 6);
    table.SetValueAsLong(0, 3, -15);
    EXPECT_EQ(LoopOf(table, 0).m_wVolume, 0);

    // Other columns ignore the long path; the text path leaves the volume.
    table.SetValueAsLong(0, 4, 9);
    // Writing 9 to the sync column through the long path leaves its value unchanged at 0.
    EXPECT_EQ(LoopOf(table, 0).m_wSync, 0);
    EXPECT_EQ(table.GetValueAsLong(0, 5), 0);
    table.SetValue(0, 3, "+3 dB");
    EXPECT_EQ(LoopOf(table, 0).m_wVolume, 0);
}

TEST_F(ProgramGridTableTest, NewValuesChangeOnlyTheirBits)
{
    const struct {
        int col;
        const char* text;
        uint8_t before;
        uint8_t after;
    } cases[] = {
        {1, "mute", 0x80 | 0x01 | 0x04, 0x80 | 0x04},
        {1, "play", 0x80 | 0x02, 0x80 | 0x03},
        {1, "anything", 0x81, 0x80},
        {2, "one-shot", 0x81, 0x81 | 0x04},
        {2, "cyclic", 0x80 | 0x06 | 0x01, 0x81},
        {2, "restart", 0xC0, 0xC2},
        {2, "unknown", 0x84, 0x80},
    };
    for (const auto& c : cases) {
        LoopOf(table, 1).m_ucConfig = c.before;
        table.SetValue(1, c.col, c.text);
        EXPECT_EQ(LoopOf(table, 1).m_ucConfig, c.after) << c.col << " " << c.text;
    }
}

TEST_F(ProgramGridTableTest, AnyTextResetsTheSync)
{
    LoopOf(table, 4).m_wSync = 77;
    table.SetValue(4, 4, "whatever");
    EXPECT_EQ(LoopOf(table, 4).m_wSync, 0);
}

TEST_F(ProgramGridTableTest, NameRaisesUpdatedWithoutRefreshOthersRefresh)
{
    GridWindow window(table);
    // Clears the flag raised in SetUp, so the check below sees only what the name edit did.
    table.IsUpdated(false);
    const int before = window.grid->refreshes;

    table.SetValue(0, 0, "Bass");
    EXPECT_STREQ(LoopOf(table, 0).m_szLoopName, "Bass");
    // A name edit changes no other cell, so it raises the updated flag without a grid refresh. The
    // autoplay and mode edits below do refresh, but leave the flag down.
    EXPECT_EQ(window.grid->refreshes, before);
    EXPECT_TRUE(table.IsUpdated(false));

    table.SetValue(0, 1, "mute");
    table.SetValue(0, 2, "restart");
    EXPECT_GT(window.grid->refreshes, before);
    EXPECT_FALSE(table.IsUpdated(false));
}

TEST_F(ProgramGridTableTest, SetValueWithoutAViewIsSafe)
{
    // No grid has been given this table, so SetValue must skip its refresh when the view is null.
    ASSERT_EQ(table.GetView(), nullptr);
    table.SetValue(0, 1, "play");
    table.SetValue(0, 4, "x");
    EXPECT_TRUE(LoopOf(table, 0).GetAutoPlay());
}

TEST_F(ProgramGridTableTest, IsUpdatedReturnsTheFlagAndStoresTheValue)
{
    // IsUpdated returns the old flag and stores its argument, so each call reports what the
    // previous call stored.
    table.IsUpdated(true);
    EXPECT_TRUE(table.IsUpdated(false));
    EXPECT_FALSE(table.IsUpdated(false));
    EXPECT_FALSE(table.IsUpdated(true));
    EXPECT_TRUE(table.IsUpdated(true));
}

TEST_F(ProgramGridTableTest, GridSeesEditorsAndReadOnlyCells)
{
    GridWindow window(table);
    wxGrid& grid = *window.grid;
    // Fresh loops are empty, so the whole row is locked. After Fill, only the name, autoplay, mode
    // and volume columns become editable.
    for (int col = 0; col < 7; ++col)
        EXPECT_TRUE(grid.IsReadOnly(0, col)) << "empty loop, column " << col;

    Fill(table, 0);
    for (int col = 0; col < 4; ++col)
        EXPECT_FALSE(grid.IsReadOnly(0, col)) << "filled loop, column " << col;
    for (int col = 4; col < 7; ++col)
        EXPECT_TRUE(grid.IsReadOnly(0, col)) << "filled loop, column " << col;
    EXPECT_TRUE(grid.IsReadOnly(1, 0));

    // GetCellEditor hands back a reference-counted editor, and this deleter calls DecRef so each
    // reference is dropped when the test ends.
    struct EditorRelease {
        void operator()(wxGridCellEditor* e) const { e->DecRef(); }
    };
    using EditorPtr = std::unique_ptr<wxGridCellEditor, EditorRelease>;
    EditorPtr name(grid.GetCellEditor(0, 0));
    EditorPtr play(grid.GetCellEditor(0, 1));
    EditorPtr mode(grid.GetCellEditor(0, 2));
    EditorPtr volume(grid.GetCellEditor(0, 3));
    EXPECT_NE(dynamic_cast<wxGridCellChoiceEditor*>(play.get()), nullptr);
    EXPECT_NE(dynamic_cast<wxGridCellChoiceEditor*>(mode.get()), nullptr);
    EXPECT_NE(dynamic_cast<wxGridCellNumberEditor*>(volume.get()), nullptr);
    EXPECT_NE(dynamic_cast<wxGridCellTextEditor*>(name.get()), nullptr);
    EXPECT_EQ(dynamic_cast<wxGridCellNumberEditor*>(name.get()), nullptr);
}

TEST_F(ProgramGridTableTest, AttributesHeldForOneCellStayTrueWhileOthersAreAskedFor)
{
    // The grid keeps the attribute of the cell it draws or edits while it
    // asks for those of other cells.
    Fill(table, 1);
    for (int col = 0; col < 4; ++col) {
        SCOPED_TRACE(col);
        // All three attributes are held at once. If the table handed out one shared object and
        // changed it for each call, the earlier pointers would show the last row's read-only
        // state.
        const wxGridCellAttrPtr empty(table.GetAttr(0, col, wxGridCellAttr::Any));
        const wxGridCellAttrPtr filled(table.GetAttr(1, col, wxGridCellAttr::Any));
        const wxGridCellAttrPtr emptyAgain(table.GetAttr(2, col, wxGridCellAttr::Any));
        ASSERT_TRUE(empty && filled && emptyAgain);
        EXPECT_TRUE(empty->IsReadOnly());
        EXPECT_FALSE(filled->IsReadOnly());
        EXPECT_TRUE(emptyAgain->IsReadOnly());
        // Both kinds use the column's editor.
        EXPECT_EQ(empty->HasEditor(), filled->HasEditor());
    }
    for (int col = 4; col < 7; ++col) {
        const wxGridCellAttrPtr filled(table.GetAttr(1, col, wxGridCellAttr::Any));
        EXPECT_TRUE(filled->IsReadOnly()) << col;
    }
}

TEST_F(ProgramGridTableTest, VolumeEditorStoresDecibels)
{
    GridWindow window(table);
    // The frame is shown before the edit control is enabled, and the assertion below checks that
    // the control actually appeared.
    window.Show();
    Fill(table, 0);
    wxGrid& grid = *window.grid;
    grid.SetGridCursor(0, 3);
    grid.EnableCellEditControl();
    ASSERT_TRUE(grid.IsCellEditControlShown());
    wxGridCellEditor* editor = grid.GetCellEditor(0, 3);
    auto* spin = dynamic_cast<wxSpinCtrl*>(editor->GetControl());
    editor->DecRef();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetValue(), 0);
    EXPECT_EQ(spin->GetMin(), -15);
    EXPECT_EQ(spin->GetMax(), 6);
    spin->SetValue(-6);
    // Closing the editor commits the spin value through the table: -6 dB plus 15 is stored as 9,
    // and the cell text becomes "-6 dB".
    grid.DisableCellEditControl();
    EXPECT_EQ(LoopOf(table, 0).m_wVolume, 9);
    EXPECT_EQ(grid.GetCellValue(0, 3), "-6 dB");
}

TEST_F(ProgramGridTableTest, NoProgramIsAnEmptyProgramWithAFreshBlock)
{
    // A WAV path and a cleared flag are set first, so the reset below is shown to clear the path
    // and raise the flag again.
    table.SetWAVPath(3, "/music/x.wav");
    table.IsUpdated(false);
    table.SetProgram(nullptr);

    EXPECT_EQ(table.m_nProgramNumber, -1);
    EXPECT_EQ(table.m_nLoopGroup, 0);
    const int custom[6] = {4, 8, 16, 16, 32, 64};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(table.GetCustomBeatQuarters()[n], custom[n]);
        EXPECT_EQ(table.GetWAVPath(n), "");
        EXPECT_EQ(table.GetValue(n, 0), "Empty");
        EXPECT_EQ(table.GetValue(n, 1), "mute");
        EXPECT_EQ(table.GetValue(n, 2), "cyclic");
        EXPECT_EQ(table.GetValue(n, 3), "0 dB");
        EXPECT_EQ(table.GetValue(n, 4), " 1-1 ");
        EXPECT_EQ(table.GetValue(n, 6), "120");
        // The empty program gets a newly allocated block, so every loop has sample memory even
        // though none holds a sample.
        EXPECT_NE(table.GetSampleFile(n).m_pSampleData, nullptr) << "loop " << n;
    }
    EXPECT_TRUE(table.IsUpdated(false));
}

TEST_F(ProgramGridTableTest, TakesOverTheBlockOfTheProgramItIsGiven)
{
    CProgramFile program(7);
    CSampleMemoryAllocator layout(program);
    // The allocator gives the program its own sample block, which the table should take over
    // rather than copy.
    ASSERT_TRUE(layout.Alloc(false, true));
    Fill(table, 0);  // must not leak into the new program
    program.GetSampleFile(2).m_cInfo.m_ucEmpty = 0;
    program.GetSampleFile(2).m_pSampleData[0] = 1234;
    // The address of loop 0's data identifies the block, so the pointer comparison below shows it
    // was adopted, not copied.
    short* block = program.GetSampleFile(0).m_pSampleData;
    table.SetWAVPath(1, "/music/y.wav");

    table.SetProgram(&program);
    EXPECT_EQ(table.m_nProgramNumber, 7);
    EXPECT_EQ(table.GetSampleFile(0).m_pSampleData, block);
    EXPECT_EQ(table.GetSampleFile(2).m_pSampleData[0], 1234);
    EXPECT_EQ(table.GetWAVPath(1), "");
    EXPECT_EQ(LoopOf(table, 2).m_ucEmpty, 0);

    // Replacing the program frees the adopted block exactly once (the
    // sanitizer reports a leak or a double free otherwise).
    table.SetProgram(nullptr);
    // After the reset, loop 0 points into a new block, because the adopted one has been released.
    EXPECT_NE(table.GetSampleFile(0).m_pSampleData, block);
}

TEST_F(ProgramGridTableTest, LoopGroupsSelectTheirLengths)
{
    const struct {
        int group;
        int stored;
        int lengths[6];
    } cases[] = {
        {1, 0, {4, 8, 16, 16, 32, 64}},
        {2, 1, {1, 2, 4, 16, 32, 64}},
        {3, 2, {1, 2, 4, 16, 16, 128}},
    };
    for (const auto& c : cases) {
        Fill(table, 5);
        table.SetWAVPath(5, "/music/z.wav");
        // Groups are numbered 1 to 3 when passed in but stored as 0 to 2. Each call empties every
        // loop and clears its WAV path, even though loop 5 was filled first.
        table.SetLoopGroup(c.group);
        EXPECT_EQ(table.m_nLoopGroup, c.stored);
        for (int n = 0; n < 6; ++n) {
            EXPECT_EQ(table.GetBeatQuarters()[n], c.lengths[n]) << "group " << c.group;
            EXPECT_EQ(LoopOf(table, n).m_wNumBeatQuarters, c.lengths[n]);
            // The buffer holds one quarter more than the loop: 16 quarters give 16 × 12000 + 12000
            // = 204000.
            EXPECT_EQ(LoopOf(table, n).m_dwBufferLength, c.lengths[n] * 12000u + 12000u);
            EXPECT_EQ(LoopOf(table, n).m_ucEmpty, 1);
            EXPECT_NE(table.GetSampleFile(n).m_pSampleData, nullptr);
            EXPECT_EQ(table.GetWAVPath(n), "");
        }
    }
}

TEST_F(ProgramGridTableTest, CustomLengthsEmptyTheProgramAndKeepItsNumber)
{
    table.SetProgramNumber(41);
    table.SetLoopGroup(3);
    Fill(table, 1);
    table.SetWAVPath(1, "/music/w.wav");

    const int lengths[6] = {2, 4, 8, 8, 16, 32};
    // Custom lengths empty the whole program and reset the group to 0, but keep program number 41
    // and write it into every loop.
    table.SetCustomBeatQuarters(lengths);
    EXPECT_EQ(table.m_nProgramNumber, 41);
    EXPECT_EQ(table.m_nLoopGroup, 0);
    EXPECT_TRUE(table.IsProgramEmpty());
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(table.GetCustomBeatQuarters()[n], lengths[n]);
        EXPECT_EQ(table.GetBeatQuarters()[n], lengths[n]);
        EXPECT_EQ(LoopOf(table, n).m_wNumBeatQuarters, lengths[n]);
        EXPECT_EQ(LoopOf(table, n).m_wProgram, 41);
        EXPECT_EQ(LoopOf(table, n).m_ucEmpty, 1);
        EXPECT_EQ(table.GetWAVPath(n), "");
        EXPECT_NE(table.GetSampleFile(n).m_pSampleData, nullptr);
    }

    // Handing the table its own lengths keeps them.
    table.SetCustomBeatQuarters(table.GetCustomBeatQuarters());
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(table.GetCustomBeatQuarters()[n], lengths[n]);
}

TEST_F(ProgramGridTableTest, EmptyingALoopLeavesTheOthers)
{
    table.SetProgramNumber(12);
    for (int n = 0; n < 6; ++n) {
        Fill(table, n);
        table.SetWAVPath(n, wxString::Format("/music/%d.wav", n));
        std::strcpy(LoopOf(table, n).m_szLoopName, "kept");
    }
    // These fields are zeroed so that the check below shows SetLoopEmpty rewrites them to the loop
    // index and the program number.
    LoopOf(table, 3).m_wID = 0;
    LoopOf(table, 3).m_wProgram = 0;

    table.SetLoopEmpty(3);
    for (int n = 0; n < 6; ++n) {
        if (n == 3)
            continue;
        EXPECT_EQ(LoopOf(table, n).m_ucEmpty, 0) << n;
        EXPECT_STREQ(LoopOf(table, n).m_szLoopName, "kept");
        EXPECT_EQ(table.GetWAVPath(n), wxString::Format("/music/%d.wav", n));
    }
    EXPECT_EQ(LoopOf(table, 3).m_ucEmpty, 1);
    EXPECT_STREQ(LoopOf(table, 3).m_szLoopName, "Empty");
    EXPECT_EQ(LoopOf(table, 3).m_wID, 3);
    EXPECT_EQ(LoopOf(table, 3).m_wProgram, 12);
    // 16 is the fourth entry of the default first-group lengths, which applies because the group
    // was never changed.
    EXPECT_EQ(LoopOf(table, 3).m_wNumBeatQuarters, 16);
    EXPECT_EQ(table.GetWAVPath(3), "");
}

TEST_F(ProgramGridTableTest, TypedNamesAreCutToTheField)
{
    // 60 two-byte characters: 120 bytes, cut to 49 characters (98 bytes).
    const wxString name(wxUniChar(0xE9), 60);
    // The text is cut at a whole character, so no two-byte character is split. That is why the
    // field holds 98 bytes rather than an odd count.
    table.SetValue(0, 0, name);
    const char* field = LoopOf(table, 0).m_szLoopName;
    EXPECT_EQ(std::strlen(field), 98u);
    EXPECT_EQ(table.GetValue(0, 0), wxString(wxUniChar(0xE9), 49));
}

TEST(EmptyProgramFileTest, IsEmptyWithTheDefaultCustomLengths)
{
    // An EmptyProgramFile gets no sample memory and numbers its loops 0 to 5; only the table
    // allocates a block.
    EmptyProgramFile program(-1);
    EXPECT_EQ(program.m_nProgramNumber, -1);
    EXPECT_EQ(program.m_nLoopGroup, 0);
    EXPECT_TRUE(program.IsProgramEmpty());
    const int lengths[6] = {4, 8, 16, 16, 32, 64};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(program.m_stCustomGroup.lengths[n], lengths[n]);
        EXPECT_EQ(program.GetSampleFile(n).m_cInfo.m_wNumBeatQuarters, lengths[n]);
        EXPECT_EQ(program.GetSampleFile(n).m_cInfo.m_wID, n);
        EXPECT_EQ(program.GetSampleFile(n).m_pSampleData, nullptr);
    }
}

TEST(ComposerConstantsTest, LengthTablesMatchTheDeviceLibrary)
{
    // The table's three length constants must match CProgramFile's loop-length table row by row,
    // in group order.
    const int* tables[3] = {DEFAULT_GROUP1_BEAT_QUARTERS, FIXED_GROUP2_BEAT_QUARTERS,
                            FIXED_GROUP3_BEAT_QUARTERS};
    for (int group = 0; group < 3; ++group) {
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(tables[group][n], CProgramFile::m_cnLoopLengths[group][n]);
    }
}

}  // namespace
