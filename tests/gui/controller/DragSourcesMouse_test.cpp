// The trees of the running program start drags themselves: a press on an
// item and a move with the button held, made on the display, reach the
// drag-and-drop handler on the frame's handler chain. The pointer is shared
// by the whole display, so these run alone.
#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/dirctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "DragSourcesFixture.h"
#include "EventPump.h"

namespace {

class DragSourcesMouseTest : public DragSourcesTest {
protected:
    // Presses on the item, moves down with the button held and lets go.
    std::vector<Drag> MouseDrag(wxTreeCtrl* tree, const wxTreeItemId& item)
    {
        const size_t before = m_runner->m_drags.size();
        tree->EnsureVisible(item);
        EventPump::RunPending();
        wxRect rect;
        EXPECT_TRUE(tree->GetBoundingRect(item, rect, true));
        const wxPoint at = tree->ClientToScreen(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
        wxUIActionSimulator mouse;
        mouse.MouseMove(at);
        EventPump::RunPending();
        mouse.MouseDown();
        EventPump::RunPending();
        for (int step = 1; step <= 5; ++step) {
            mouse.MouseMove(at + wxSize(0, 6 * step));
            EventPump::RunPending();
        }
        mouse.MouseUp();
        EventPump::RunPending();
        return std::vector<Drag>(m_runner->m_drags.begin() + before, m_runner->m_drags.end());
    }
};

TEST_F(DragSourcesMouseTest, EachTreeStartsADragOfTheItemUnderThePointer)
{
    GUIController& c = Controller();
    m_window->Frame()->Raise();
    const wxString wav = MakeWAV(m_files.Path("Pressed.wav"), 0.5);
    c.m_pcBrowser->SetPath(wav);
    const wxTreeItemId wavItem = c.m_pcBrowser->GetTreeCtrl()->GetSelection();
    c.m_pcBrowser->SetPath(m_files.Path());

    const struct {
        const char* what;
        wxTreeCtrl* tree;
        wxTreeItemId item;
        wxString path;
    } cases[] = {
        {"the unit's playlist", c.m_proBrowser, ProTreeUtils(c.m_proBrowser).Init(ProTreeUtils::UNIT_PLAYLIST).GetId(),
         UnitDragMarker::GetPath()},
        {"a WAV file", c.m_pcBrowser->GetTreeCtrl(), wavItem, wav},
        {"a program file", c.m_pcArranger, ProTreeUtils(c.m_pcArranger).Init(m_link, 2).GetId(), m_link + "/P-03.vtp"},
    };
    for (const auto& drag : cases) {
        SCOPED_TRACE(drag.what);
        const std::vector<Drag> drags = MouseDrag(drag.tree, drag.item);
        ASSERT_EQ(drags.size(), 1u);
        EXPECT_EQ(drags[0].path, drag.path);
        EXPECT_EQ(drags[0].source, drag.tree);
        EXPECT_EQ(drag.tree->GetSelection(), drag.item);
    }
}

}  // namespace
