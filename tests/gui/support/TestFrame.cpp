/*
 * Keeps one lazily made top-level frame, which is shown and has its events pumped before it is
 * first handed out; Destroy deletes it and clears the pointer, so a later Get makes a new one.
 * Screenshot redraws a window, copies its client area into a bitmap and saves it as a PNG.
 */
#include "TestFrame.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "EventPump.h"

wxFrame* TestFrame::frame = nullptr;

wxFrame* TestFrame::Get()
{
    if (!frame) {
        frame = new wxFrame(nullptr, wxID_ANY, "VTProArranger tests", wxDefaultPosition, wxSize(640, 480));
        frame->Show();
        EventPump::RunPending();
    }
    return frame;
}

void TestFrame::Destroy()
{
    delete frame;
    frame = nullptr;
}

wxString TestFrame::ScreenshotDir()
{
#ifdef VTPRO_SCREENSHOT_DIR
    return VTPRO_SCREENSHOT_DIR;
#else
    return wxFileName::GetTempDir() + "/vtpro-screenshots";
#endif
}

bool TestFrame::Screenshot(wxWindow* window, const wxString& name)
{
    // The window must have been drawn before it can be copied.
    window->Update();
    EventPump::RunPending();
    const wxSize size = window->GetClientSize();
    // A window with no area, such as one hidden or not yet laid out, gives false and writes
    // nothing.
    if (size.x <= 0 || size.y <= 0)
        return false;
    wxBitmap bitmap(size);
    {
        wxClientDC screen(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    // Makes any missing parents; a folder that already exists counts as success.
    if (!wxFileName::Mkdir(ScreenshotDir(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return false;
    // The PNG handler is added only once per run.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return bitmap.ConvertToImage().SaveFile(wxFileName(ScreenshotDir(), name, "png").GetFullPath(),
                                            wxBITMAP_TYPE_PNG);
}
