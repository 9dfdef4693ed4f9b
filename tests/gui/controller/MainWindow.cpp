/*
 * Implements the test harness around the program's main frame. The constructor builds and shows a
 * MainFrame, and each wait runs the event pump until a condition on the controller holds. m_frame
 * is a weak reference, so it becomes null once the frame is destroyed; IsOpen, Close and the
 * destructor rely on that.
 */
#include "MainWindow.h"

#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/image.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include "ControllerRules.h"
#include "DnDHandler.h"
#include "EventPump.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "ScreenGrab.h"
#include "USBHandler.h"
#include "ZantGUI.h"

MainWindow::MainWindow()
{
    auto* frame = new MainFrame(nullptr, ID_MAINFRAME, ZantGUI::FrameTitle(), wxDefaultPosition, wxSize(900, 600));
    frame->Show(true);
    m_frame = frame;
}

MainWindow::~MainWindow()
{
    // Closing through the event loop lets the frame tear itself down normally; the delete below
    // runs only if that wait timed out and the frame still exists.
    if (IsOpen()) {
        Close();
    }
    if (MainFrame* frame = m_frame.get()) {
        delete frame;
    }
}

GUIController& MainWindow::Controller() const
{
    return *m_frame->m_controller;
}

bool MainWindow::WaitForJobs(int timeout_ms)
{
    GUIController& c = Controller();
    return WaitFor([&] { return c.m_usbHandler->IsIdle() && c.m_usbHandler->GetCurrent() == nullptr && !c.IsBusy(); },
                   "the job queue to finish", timeout_ms);
}

bool MainWindow::Drop(wxWindow* window, const wxPoint& at, const wxString& path)
{
    auto* target = dynamic_cast<wxFileDropTarget*>(window->GetDropTarget());
    EXPECT_NE(target, nullptr);
    if (target == nullptr) {
        return false;
    }
    wxArrayString paths;
    paths.Add(path);
    // The drop target is called directly, with no platform drag involved.
    const bool accepted = target->OnDropFiles(at.x, at.y, paths);
    if (accepted) {
        // The drop queues events on the drag-and-drop handler; running them here does what the
        // event loop would do after the drag.
        Controller().m_dndHandler->ProcessPendingEvents();
    }
    return accepted;
}

wxPoint MainWindow::ItemCentre(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    if (!item.IsOk()) {
        const wxSize size = tree->GetClientSize();
        return wxPoint(size.x / 2, size.y / 2);
    }
    tree->EnsureVisible(item);
    wxRect rect;
    // Passing true asks for the label's rectangle only, not the whole row.
    EXPECT_TRUE(tree->GetBoundingRect(item, rect, true));
    return rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2);
}

bool MainWindow::WaitFor(const std::function<bool()>& done, const char* what, int timeout_ms)
{
    return EventPump::RunUntil(done, what, timeout_ms);
}

bool MainWindow::WaitForStandby()
{
    return WaitFor([this] { return Controller().IsStandbyMode(); }, "Standby");
}

wxString MainWindow::Status(int field) const
{
    return m_frame->m_statusBar->GetStatusText(field);
}

bool MainWindow::Close()
{
    // Close(false) lets the frame veto, just as the close box does.
    m_frame->Close(false);
    return EventPump::RunUntil([this] { return !IsOpen(); }, "the main frame to be destroyed");
}

wxString MainWindow::Screenshot(wxWindow* window, const wxString& name)
{
    const wxImage image = ScreenGrab::WholeWindow(window);
    return image.IsOk() ? ScreenGrab::Save(image, name, "controller") : wxString();
}
