#include "ScreenGrab.h"

#include <cstdint>
#include <cstring>
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <wx/app.h>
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

namespace {

// The toolkit's own drawing of a widget into an image, looked up at run
// time: the toolkit is loaded by wxWidgets, but its headers are not part
// of the build. Drawing this way is immune to other windows covering ours
// (tests run in parallel on one display).
struct Toolkit {
    using Draw = void (*)(void* widget, void* cairo);
    using CreateSurface = void* (*)(int format, int width, int height);
    using Create = void* (*)(void* surface);
    using Destroy = void (*)(void* object);
    using Data = unsigned char* (*)(void* surface);
    using Stride = int (*)(void* surface);

    Toolkit()
    {
        draw = reinterpret_cast<Draw>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
        createSurface = reinterpret_cast<CreateSurface>(dlsym(RTLD_DEFAULT, "cairo_image_surface_create"));
        create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "cairo_create"));
        destroy = reinterpret_cast<Destroy>(dlsym(RTLD_DEFAULT, "cairo_destroy"));
        destroySurface = reinterpret_cast<Destroy>(dlsym(RTLD_DEFAULT, "cairo_surface_destroy"));
        flush = reinterpret_cast<Destroy>(dlsym(RTLD_DEFAULT, "cairo_surface_flush"));
        data = reinterpret_cast<Data>(dlsym(RTLD_DEFAULT, "cairo_image_surface_get_data"));
        stride = reinterpret_cast<Stride>(dlsym(RTLD_DEFAULT, "cairo_image_surface_get_stride"));
    }

    bool Ok() const { return draw && createSurface && create && destroy && destroySurface && flush && data && stride; }

    Draw draw;
    CreateSurface createSurface;
    Create create;
    Destroy destroy;
    Destroy destroySurface;
    Destroy flush;
    Data data;
    Stride stride;
};

const int CAIRO_FORMAT_RGB24 = 1;

}  // namespace

namespace {

// What the toolkit draws for the window, from its origin, cut to size.
wxImage Draw(wxWindow* window, const wxSize& size)
{
    window->Update();
    ScreenGrab::Settle(20);
    static const Toolkit toolkit;
    if (!toolkit.Ok()) {
        ADD_FAILURE() << "the toolkit's drawing functions are not loaded";
        return wxImage();
    }
    const wxSize whole = window->GetSize();
    void* surface = toolkit.createSurface(CAIRO_FORMAT_RGB24, whole.GetWidth(), whole.GetHeight());
    void* cairo = toolkit.create(surface);
    toolkit.draw(window->GetHandle(), cairo);
    toolkit.flush(surface);
    wxImage image(size.GetWidth(), size.GetHeight());
    const unsigned char* pixels = toolkit.data(surface);
    const int stride = toolkit.stride(surface);
    for (int y = 0; y < size.GetHeight(); ++y) {
        for (int x = 0; x < size.GetWidth(); ++x) {
            // One native-endian 32-bit word per pixel: 0x00RRGGBB.
            std::uint32_t word;
            std::memcpy(&word, pixels + y * stride + x * 4, 4);
            image.SetRGB(x, y, (word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
        }
    }
    toolkit.destroy(cairo);
    toolkit.destroySurface(surface);
    return image;
}

}  // namespace

// The toolkit draws the client area from the widget's origin; a border is
// drawn by the parent around it.
wxImage ScreenGrab::ClientArea(wxWindow* window)
{
    return Draw(window, window->GetClientSize());
}

wxImage ScreenGrab::WholeWindow(wxWindow* window)
{
    return Draw(window, window->GetSize());
}

wxString ScreenGrab::Save(const wxImage& image, const wxString& name, const wxString& subfolder)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const wxString folder = wxString(VTPRO_BINARY_DIR) + "/screenshots/" + subfolder;
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString path = folder + "/" + name + ".png";
    image.SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}
