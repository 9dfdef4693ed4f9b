#include "ResourceDir.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#ifndef VTPRO_BUILD_RESOURCES_DIR
#define VTPRO_BUILD_RESOURCES_DIR ""
#endif

// A folder counts when it holds the about page, which every install has.
bool ResourceDir::HoldsResources(const wxString& dir)
{
    return !dir.empty() && wxFileName::FileExists(dir + wxT("/about/about.html"));
}

wxString ResourceDir::Get()
{
    const wxString installed = wxStandardPaths::Get().GetResourcesDir();
    if (HoldsResources(installed)) {
        return installed;
    }
    // Beside the executable as `cmake --install` lays it out, wherever the
    // prefix was moved to.
    wxFileName beside(wxStandardPaths::Get().GetExecutablePath());
    beside.RemoveLastDir();
    beside.AppendDir(wxT("share"));
    beside.AppendDir(wxT("VTProArranger"));
    if (HoldsResources(beside.GetPath())) {
        return beside.GetPath();
    }
    const wxString build = wxString::FromUTF8(VTPRO_BUILD_RESOURCES_DIR);
    if (HoldsResources(build)) {
        return build;
    }
    return installed;
}

wxString ResourceDir::Path(const wxString& folder, const wxString& name)
{
    return Get() + wxFILE_SEP_PATH + folder + wxFILE_SEP_PATH + name;
}
