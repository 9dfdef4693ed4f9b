#include "ZantGUI.h"

#include "GUIIds.h"
#include "MainFrame.h"

#include <wx/image.h>
#include <wx/intl.h>

#include <csignal>

wxIMPLEMENT_DYNAMIC_CLASS(ZantGUI, wxApp);

namespace {

// A session's end or `kill` closes the window as the user would, so the
// settings are written and the unit is let go. wx calls this from the event
// loop, not from the signal itself.
void CloseOnTerminate(int)
{
    if (wxWindow* top = wxTheApp->GetTopWindow()) {
        top->Close();
    }
}

}  // namespace

ZantGUI::ZantGUI()
{
    Init();
}

void ZantGUI::Init()
{
    SetVendorName(VendorName());
}

const wxString& ZantGUI::VendorName()
{
    static const wxString name(wxT("ZantSound"));
    return name;
}

wxString ZantGUI::FrameTitle()
{
    return _("ZantSound Vortel Pro Arranger");
}

bool ZantGUI::OnInit()
{
    wxImage::AddHandler(new wxXPMHandler);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxGIFHandler);

    auto* frame = new MainFrame(nullptr, ID_MAINFRAME, FrameTitle(), wxDefaultPosition, wxSize(900, 600));
    frame->Show(true);
    SetSignalHandler(SIGTERM, CloseOnTerminate);
    return true;
}

int ZantGUI::OnExit()
{
    return wxApp::OnExit();
}
