#pragma once

#include <wx/string.h>

// The folder of the files the program reads at run time (splash, about
// page, manuals, bundled firmware). Installed, it is the standard
// resources folder; run from the build tree, the source tree's Resources.
class ResourceDir {
public:
    static wxString Get();
    // A file in one of its folders: Path("docs", "guide.pdf").
    static wxString Path(const wxString& folder, const wxString& name);

private:
    static bool HoldsResources(const wxString& dir);
};
