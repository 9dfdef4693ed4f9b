#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/menu.h>

// Builders of the context menus of the three trees. Each call builds a new
// menu that the caller owns; the callers trim, relabel and check items by
// id, and remove the separator at position 1 by position.
class GUIResources {
public:
    static wxMenu* CreatePLAYLISTMENU();
    static wxMenu* CreatePROGRAMMENU();
    static wxMenu* CreateSAMPLEMENU();
    static wxMenu* CreateDIRMENU();

    static wxBitmap GetBitmapResource(const wxString& name);
    static wxIcon GetIconResource(const wxString& name);
};
