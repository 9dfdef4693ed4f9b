/*
 * Forwards URLs and documents to the desktop's launchers. A static pointer lets another opener be
 * installed, and Get prefers that opener over a built-in default instance.
 */
#include "DesktopOpener.h"

#include <wx/utils.h>

DesktopOpener* DesktopOpener::installed = nullptr;

DesktopOpener::~DesktopOpener() = default;

bool DesktopOpener::OpenURL(const wxString& url)
{
    return wxLaunchDefaultBrowser(url);
}

bool DesktopOpener::OpenDocument(const wxString& path)
{
    return wxLaunchDefaultApplication(path);
}

DesktopOpener& DesktopOpener::Get()
{
    static DesktopOpener desktop;
    return installed ? *installed : desktop;
}

DesktopOpener* DesktopOpener::Set(DesktopOpener* opener)
{
    DesktopOpener* before = installed;
    installed = opener;
    return before;
}
