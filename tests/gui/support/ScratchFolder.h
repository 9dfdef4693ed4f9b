#pragma once

#include <string>

#include <wx/string.h>

// A fresh folder for one test, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    wxString Path() const;
    wxString Path(const wxString& relative) const;
    // Makes the folder below this one, with any missing parents.
    void MakeDir(const wxString& relative) const;

private:
    std::string m_path;
};
