#pragma once

#include <wx/string.h>

// Starts a downloaded installer on its own, without arguments, and reports
// whether it really started. Tests replace it.
class InstallerStarter {
public:
    virtual ~InstallerStarter() = default;

    // False with the reason when the file cannot be run.
    virtual bool Start(const wxString& path, wxString& error);
};
