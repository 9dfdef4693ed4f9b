#include "ScreenGrab.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

void ScreenGrab::Settle(int milliseconds)
{
    wxStopWatch watch;
    while (watch.Time() < milliseconds) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    wxTheApp->Yield(true);
}

wxImage ScreenGrab::ClientArea(wxWindow* window)
{
    window->Update();
    Settle(20);
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size.GetWidth(), size.GetHeight());
    {
        wxMemoryDC memory(bitmap);
        wxClientDC screen(window);
        memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, 0, 0);
    }
    return bitmap.ConvertToImage();
}

wxString ScreenGrab::Save(const wxImage& image, const wxString& name)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const wxString folder = wxString(VTPRO_BINARY_DIR) + "/screenshots/views";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString path = folder + "/" + name + ".png";
    image.SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}
