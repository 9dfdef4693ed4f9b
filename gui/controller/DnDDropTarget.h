#pragma once

#include <memory>

#include <wx/dnd.h>
#include <wx/event.h>

class wxWindow;

// A drop target of the program's views. A drop of one or more paths becomes
// an end-drag event for the item or row under the drop point, queued with
// the drag-and-drop handler: it runs from the event loop once the modal drag
// has returned, never inside it. Each window owns its target.
class DnDDropTarget : public wxFileDropTarget {
public:
    // handler and window are not owned; handler may be null (nothing is
    // queued then).
    DnDDropTarget(wxEvtHandler* handler, wxWindow* window);
    ~DnDDropTarget() override;
    DnDDropTarget(const DnDDropTarget&) = delete;
    DnDDropTarget& operator=(const DnDDropTarget&) = delete;

    // Accepts the drop when it carries a path and MakeEvent finds what lies
    // under (x, y); the event carries the first path only.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;
    // Makes m_event for a drop at (x, y) in the target window's client
    // coordinates, or refuses with false.
    virtual bool MakeEvent(wxCoord x, wxCoord y) = 0;

protected:
    wxEvtHandler* m_handler;
    // The identifier of m_window, taken when the target is made.
    int m_id;
    // The event of the last accepted drop; kept until the next drop.
    std::unique_ptr<wxCommandEvent> m_event;
    wxWindow* m_window;
};
