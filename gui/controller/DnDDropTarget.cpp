#include "DnDDropTarget.h"

#include <wx/window.h>

#include "UnitDragMarker.h"

DnDDropTarget::DnDDropTarget(wxEvtHandler* handler, wxWindow* window)
    : m_handler(handler), m_id(window->GetId()), m_window(window)
{}

DnDDropTarget::~DnDDropTarget() = default;

bool DnDDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames)
{
    m_event.reset();
    if (filenames.empty() || filenames[0].empty())
        return false;
    if (!MakeEvent(x, y))
        return false;
    // The unit's marker path is handed on as the playlist link it stands for.
    m_event->SetString(UnitDragMarker::ToLink(filenames[0]));
    if (m_handler)
        m_handler->AddPendingEvent(*m_event);
    return true;
}
