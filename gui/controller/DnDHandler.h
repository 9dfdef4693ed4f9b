#pragma once

#include <memory>

#include <wx/event.h>
#include <wx/filename.h>

class DragRunner;
class GUIController;
class wxGridEvent;
class wxTreeEvent;

// Stands between the device job queue and the controller on the main
// frame's handler chain, so drags are handled before the controller's busy
// filter can refuse them. The drop targets queue their end-drag events
// here; they run once the modal drag has returned.
class DnDHandler : public wxEvtHandler {
    wxDECLARE_CLASS(DnDHandler);
    wxDECLARE_EVENT_TABLE();

public:
    explicit DnDHandler(GUIController* controller);
    ~DnDHandler() override;

    DnDHandler(const DnDHandler&) = delete;
    DnDHandler& operator=(const DnDHandler&) = delete;

    GUIController* GetController() const { return m_controller; }
    // Replaces the runner of the drags that start in the trees (never null).
    void SetDragRunner(std::unique_ptr<DragRunner> runner);

    // Drags out of the flash playlist, the file browser and the arranger.
    void OnPROBROWSERBeginDrag(wxTreeEvent& event);
    void OnPCBROWSERBeginDrag(wxTreeEvent& event);
    void OnPCARRANGERBeginDrag(wxTreeEvent& event);

    // A WAV file dropped on a grid row or a loop pad becomes that loop of
    // the composer's program; a program file repeats the LOAD command.
    void OnPROGRAMGRIDEndDrag(wxGridEvent& event);
    // A program file or the unit's playlist dropped on a PC playlist.
    void OnPCARRANGEREndDrag(wxTreeEvent& event);
    // A file dropped on a folder of the file browser.
    void OnPCBROWSEREndDrag(wxTreeEvent& event);
    // A playlist folder dropped on the flash playlist is restored to the
    // unit; a program file is sent to it.
    void OnPROBROWSEREndDrag(wxTreeEvent& event);

    // The path an end-drag event carries: a folder (or the unit's playlist)
    // as a folder name, anything else as a file name.
    static wxFileName GetDragFile(const wxCommandEvent& event);
    // The file library's last failure in status-bar field 2.
    void ShowError();

private:
    void SetErrorField(const wxString& text);
    void LoadLoop(int row, const wxFileName& path);

    GUIController* m_controller;
    std::unique_ptr<DragRunner> m_dragRunner;
};
