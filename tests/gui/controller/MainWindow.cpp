#include "MainWindow.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/statusbr.h>

#include "ControllerRules.h"
#include "EventPump.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "ScreenGrab.h"
#include "ZantGUI.h"

MainWindow::MainWindow()
{
    auto* frame = new MainFrame(nullptr, ID_MAINFRAME, ZantGUI::FrameTitle(), wxDefaultPosition, wxSize(900, 600));
    frame->Show(true);
    m_frame = frame;
}

MainWindow::~MainWindow()
{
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
    m_frame->Close(false);
    return EventPump::RunUntil([this] { return !IsOpen(); }, "the main frame to be destroyed");
}

wxString MainWindow::Screenshot(wxWindow* window, const wxString& name)
{
    const wxImage image = ScreenGrab::WholeWindow(window);
    return image.IsOk() ? ScreenGrab::Save(image, name, "controller") : wxString();
}
