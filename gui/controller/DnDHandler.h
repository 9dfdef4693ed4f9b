#pragma once

#include <wx/event.h>

class GUIController;

// Stands between the device job queue and the controller on the main
// frame's handler chain, so drags are handled before the controller's busy
// filter can refuse them.
class DnDHandler : public wxEvtHandler {
    wxDECLARE_EVENT_TABLE();

public:
    explicit DnDHandler(GUIController* controller);

    DnDHandler(const DnDHandler&) = delete;
    DnDHandler& operator=(const DnDHandler&) = delete;

    GUIController* GetController() const { return m_controller; }

private:
    GUIController* m_controller;
};
