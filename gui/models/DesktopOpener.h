#pragma once

#include <wx/string.h>

// Hands web addresses and documents to the desktop: the default browser and
// the application associated with a document. The launchers go through the
// opener in use, which is the desktop's unless another one was installed
// (tests install one that records instead of starting a browser). GUI
// thread only.
class DesktopOpener {
public:
    virtual ~DesktopOpener();

    // A web address or a file URL in the default browser; false when no
    // browser could be started.
    virtual bool OpenURL(const wxString& url);
    // A document with the application associated with it; false when none
    // could be started.
    virtual bool OpenDocument(const wxString& path);

    // The opener in use.
    static DesktopOpener& Get();
    // Installs the opener (not owned; null brings back the desktop's) and
    // returns the one installed before, null for the desktop's.
    static DesktopOpener* Set(DesktopOpener* opener);

private:
    static DesktopOpener* installed;
};
