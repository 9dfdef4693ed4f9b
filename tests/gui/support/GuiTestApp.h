#pragma once

#include <wx/app.h>

// The application object of a GUI test program: the program's names, and no
// window of its own.
class GuiTestApp : public wxApp {
public:
    bool OnInit() override;
};
