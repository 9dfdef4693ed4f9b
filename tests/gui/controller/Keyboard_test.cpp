#include <algorithm>
#include <vector>

#include <gtest/gtest.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "ControllerRules.h"
#include "EventPump.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "MainWindow.h"
#include "ScopedEmulatedUnit.h"

// Keys typed on the display go to the window under the pointer, so these
// tests run alone (RUN_SERIAL), with no other test's windows about.
namespace {

// Records the commands that reach the frame's handler chain and passes them on.
class CommandRecorder : public wxEvtHandler {
public:
    std::vector<int> ids;

    bool ProcessEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MENU) {
            ids.push_back(event.GetId());
        }
        return wxEvtHandler::ProcessEvent(event);
    }
};

// Keys typed on the display: menu accelerators reach their commands, and a
// label editor keeps the keys it edits with.
class KeyboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.WaitForStandby());
        m_window.Frame()->PushEventHandler(&m_recorder);
    }
    void TearDown() override
    {
        m_window.Frame()->PopEventHandler();
        EXPECT_TRUE(m_window.Close());
    }
    // X sends keys to the window under the pointer.
    void PointAt(wxWindow* window)
    {
        window->SetFocus();
        m_sim.MouseMove(window->GetScreenRect().GetPosition() + wxPoint(10, 10));
        EventPump::RunPending();
    }
    bool Recorded(int id)
    {
        return std::find(m_recorder.ids.begin(), m_recorder.ids.end(), id) != m_recorder.ids.end();
    }

    ScopedEmulatedUnit m_unit;
    MainWindow m_window;
    CommandRecorder m_recorder;
    wxUIActionSimulator m_sim;
};

TEST_F(KeyboardTest, AcceleratorsReachTheirCommands)
{
    GUIController& c = m_window.Controller();
    PointAt(c.m_programGrid->GetGridWindow());
    const struct {
        int key;
        int modifiers;
        int id;
    } keys[] = {
        {'N', wxMOD_CONTROL, ID_TOOLNEWPROGRAM},
        {WXK_F5, wxMOD_NONE, wxID_REFRESH},
        {WXK_DELETE, wxMOD_NONE, wxID_DELETE},
    };
    for (const auto& k : keys) {
        m_sim.Char(k.key, k.modifiers);
        EXPECT_TRUE(m_window.WaitFor([&] { return Recorded(k.id); }, "the command of a key", 3000)) << k.id;
    }
    // ESC runs Cancel before any control sees it: back to Standby with the
    // LED timer restarted.
    c.SetMode(ControllerRules::MODE_PRIMESAVE, true);
    c.m_ledTick = 1000;
    m_sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(m_window.WaitFor([&] { return c.m_ledTick < 1000; }, "Cancel", 3000));
    EXPECT_TRUE(c.IsStandbyMode());
}

TEST_F(KeyboardTest, DeleteInALabelEditorEditsTheLabel)
{
    GUIController& c = m_window.Controller();
    const wxTreeItemId item = c.m_pcArranger->AppendItem(c.m_pcArranger->GetRootItem(), "Label");
    c.m_pcArranger->EditLabel(item);
    EventPump::RunPending();
    wxTextCtrl* editor = c.m_pcArranger->GetEditControl();
    ASSERT_NE(editor, nullptr);
    PointAt(editor);
    // Focusing an entry selects its text; the key must meet a caret.
    editor->SetValue("Label");
    editor->SetSelection(0, 0);
    EventPump::RunPending();
    m_sim.Char(WXK_DELETE);
    EXPECT_TRUE(m_window.WaitFor([&] { return editor->GetValue() == "abel"; }, "the edited label", 3000))
        << editor->GetValue() << " focus " << (wxWindow::FindFocus() == editor) << " shown " << editor->IsShown()
        << " ids " << m_recorder.ids.size();
    EXPECT_FALSE(Recorded(wxID_DELETE));
    c.m_pcArranger->EndEditLabel(item, true);
    EventPump::RunPending();
}

}  // namespace
