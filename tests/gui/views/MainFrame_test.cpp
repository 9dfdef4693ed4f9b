/*
 * Opens the application's main frame against an emulated unit and checks its menu bar, its two
 * toolbars, its status bar and how its panes share extra space when the frame grows. SetUp shows a
 * new 900 by 600 frame for each test, and TearDown closes it and pumps events until the frame is
 * really gone. MenuRows and ToolRows flatten a menu or toolbar into one string per item, so a
 * whole menu or toolbar is compared in one expectation.
 */
#include "MainFrame.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include "ClientPane.h"
#include "ControlsPane.h"
#include "EventPump.h"
#include "GUIIds.h"
#include "GroupSetupPane.h"
#include "MenuTable.h"
#include "PCArrangerPane.h"
#include "PCBrowserPane.h"
#include "ProBrowserPane.h"
#include "ProgramSetupPane.h"
#include "ScopedEmulatedUnit.h"
#include "ScreenGrab.h"
#include "ZantGUI.h"

namespace {

using Rows = std::vector<std::string>;

// The frame as the application opens it; its controller works against an
// empty emulated unit.
class MainFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The frame has no parent and is deleted after it closes, so the fixture reaches it only
        // through a weak reference.
        m_frame = new MainFrame(nullptr, ID_MAINFRAME, ZantGUI::FrameTitle(), wxDefaultPosition, wxSize(900, 600));
        m_frame->Show();
        ScreenGrab::Settle(200);
    }
    void TearDown() override
    {
        // Close only starts closing, and the frame is deleted later, so TearDown pumps events
        // until the weak reference clears.
        m_frame->Close();
        EventPump::RunUntil([this] { return m_frame.get() == nullptr; }, "the frame to close");
    }

    // Declared before m_frame, so the emulated unit exists before SetUp builds the frame and is
    // destroyed only after TearDown has seen the frame go.
    ScopedEmulatedUnit m_unit;
    // wxWeakRef becomes null when the frame is deleted, which is the condition TearDown waits for.
    wxWeakRef<MainFrame> m_frame;
};

TEST_F(MainFrameTest, MenuBar)
{
    const wxMenuBar* bar = m_frame->GetMenuBar();
    // The menu count is asserted first, so the loop below can index titles 0 to 4.
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    const char* const titles[] = {"&File", "&Edit", "&Configure", "&Sound", "&Help"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);
    }
    // Rows read position, id, label (with any accelerator after a tab), help text and kind.
    EXPECT_EQ(MenuRows(bar->GetMenu(0)), (Rows{
                                             "0|10006|New &Playlist|Create a new playlist|normal",
                                             "1|10013|&New Program\tCtrl+N|Add a new Vortel program|normal",
                                             "2|separator",
                                             "3|10044|&Load|Load program from unit|normal",
                                             "4|10031|&Save|Save program in unit|normal",
                                             "5|10023|Save &As...||normal",
                                             "6|separator",
                                             "7|10018|&Cancel\tEsc|Cancel editing|normal",
                                             "8|5123|Re&fresh\tF5|Rebuild Vortel Pro and PC file lists|normal",
                                             "9|separator",
                                             // The toolkit gives a stock id without help its stock help.
                                             "10|5006|E&xit\tAlt+F4|Quit this program|normal",
                                         }));
    EXPECT_EQ(MenuRows(bar->GetMenu(1)), (Rows{"0|5038|&Delete\tDel|Delete selected item|normal"}));
    EXPECT_EQ(MenuRows(bar->GetMenu(2)), (Rows{
                                             "0|10024|Custom &Group|Configure the default custom group|check",
                                             "1|separator",
                                             "2|10017|&Reset Beats|Reset custom group beats to factory defaults|normal",
                                             "3|10022|&Protect Program|Protect or unprotect program|check",
                                         }));
    EXPECT_EQ(MenuRows(bar->GetMenu(3)), (Rows{
                                             "0|10029|&Play|Play selected sample or stop player|check",
                                             "1|10030|&Loop|Loop continuously when playing samples|check",
                                         }));
    EXPECT_EQ(MenuRows(bar->GetMenu(4)),
              (Rows{
                  "0|10020|VTPro Arranger &User Guide|Open the Vortel Pro Arranger Manual|normal",
                  "1|10019|Vortel Pro &Manual|Open the Vortel Pro PDF Manual|normal",
                  "2|separator",
                  "3|10026|&Visit www.zantsound.example|Visit the ZantSound web site for further information|normal",
                  "4|separator",
                  "5|10055|&Check for Updates...|Visit the ZantSound web site for software updates|normal",
                  "6|separator",
                  "7|5014|&About VTPro Arranger|Vortel Pro Arranger version information|normal",
              }));
}

TEST_F(MainFrameTest, ToolBar)
{
    // m_toolBar is the visible main toolbar; the hidden one is found by its id instead.
    const wxToolBar* tools = m_frame->m_toolBar;
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetId(), ID_TOOLBAR);
    // Tool rows add a short help field between the label and the long help; the Help tool has an
    // empty label.
    EXPECT_EQ(ToolRows(tools),
              (Rows{
                  "0|10013|New Program|New Program|Add a new program to the playlist|normal",
                  "1|10023|Save As|Save As|Save program on PC|normal",
                  "2|10024|Custom Group|Edit Group 1|Configure the default custom group|check",
                  "3|separator",
                  "4|10017|Reset Beats|Reset Group 1|Reset custom group beats to factory defaults|normal",
                  "5|10022|Protect Program|Protect Program|Protect or unprotect program|check",
                  "6|separator",
                  "7|5038|Delete|Delete|Delete selected item|normal",
                  "8|separator",
                  "9|10029|Play|Play/Stop|Play selected sample or stop player|check",
                  "10|10030|Loop|Loop|Loop continuously when playing samples|check",
                  "11|separator",
                  "12|5123|Refresh|Refresh|Rebuild Vortel Pro and PC file lists|normal",
                  "13|separator",
                  "14|5020||Help|Show help for a control or GUI element|normal",
              }));

    // The hidden toolbar holds the checked pictures and is never shown.
    auto* hidden = wxDynamicCast(m_frame->FindWindow(ID_ALTTOOLBAR), wxToolBar);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->IsShown());
    // Its three tools carry ids only, with no labels or help.
    EXPECT_EQ(ToolRows(hidden), (Rows{"0|10041||||normal", "1|10045||||normal", "2|10046||||normal"}));
}

TEST_F(MainFrameTest, StatusBarHasThreeFieldsInTheRatio433)
{
    const wxStatusBar* status = m_frame->m_statusBar;
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetId(), ID_STATUSBAR);
    ASSERT_EQ(status->GetFieldsCount(), 3);
    // Negative widths are proportional, so the fields share the width 4:3:3; out of 1000 pixels,
    // for example, they would take 400, 300 and 300.
    EXPECT_EQ(status->GetStatusWidth(0), -4);
    EXPECT_EQ(status->GetStatusWidth(1), -3);
    EXPECT_EQ(status->GetStatusWidth(2), -3);
    // Field 1 carries the menu and tool help.
    EXPECT_EQ(m_frame->GetStatusBarPane(), 1);
}

TEST_F(MainFrameTest, PanesKeepTheirWidthsWhenTheFrameGrows)
{
    ClientPane* client = m_frame->m_clientPane;
    struct Sizes {
        wxSize flash, browser, arranger, group, grid, controls;
    };
    auto measure = [client] {
        return Sizes{client->m_proBrowserPane->GetSize(),   client->m_pcBrowserPane->GetSize(),
                     client->m_pcArrangerPane->GetSize(),   client->m_groupSetupPane->GetSize(),
                     client->m_programSetupPane->GetSize(), client->m_controlsPane->GetSize()};
    };
    const Sizes before = measure();
    // Grows the frame by 300 in width and 200 in height, then settles so that the sizers run again
    // before the second measurement.
    m_frame->SetSize(m_frame->GetSize() + wxSize(300, 200));
    ScreenGrab::Settle(200);
    const Sizes after = measure();

    // The pro browser, the arranger (kept at 270) and the group pane keep their widths, and the
    // group pane keeps its height as well.
    EXPECT_EQ(after.flash.x, before.flash.x);
    EXPECT_EQ(after.arranger.x, before.arranger.x);
    EXPECT_EQ(after.arranger.x, 270);
    EXPECT_EQ(after.group, before.group);
    // Each of the PC browser, the program grid and the controls pane gains the full 300 pixels of
    // extra width.
    EXPECT_EQ(after.browser.x, before.browser.x + 300);
    EXPECT_EQ(after.grid.x, before.grid.x + 300);
    EXPECT_EQ(after.controls.x, before.controls.x + 300);
    // Only the upper row grows in height.
    EXPECT_EQ(after.flash.y, before.flash.y + 200);
    // The grid and the controls keep their height, while the pro browser in the upper row gains
    // the full 200.
    EXPECT_EQ(after.grid.y, before.grid.y);
    EXPECT_EQ(after.controls.y, before.controls.y);
}

}  // namespace
