#include "DnDHandler.h"

wxBEGIN_EVENT_TABLE(DnDHandler, wxEvtHandler) wxEND_EVENT_TABLE()

    DnDHandler::DnDHandler(GUIController* controller)
    : m_controller(controller)
{}
