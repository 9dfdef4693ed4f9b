#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

// The main frame's compiled-in pictures: the 26 toolbar pictures (24 by 24,
// each with its "__off" twin shown while the tool is disabled) under
// "../Resources/toolbar/", and the program icon (16 by 16)
// "../Resources/icons/ZSIcon.xpm".
class MainFrameImages {
public:
    static const char* const ICON_NAME;

    static wxBitmap GetBitmapResource(const wxString& name);
    static wxIcon GetIconResource(const wxString& name);
};
