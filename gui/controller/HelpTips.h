#pragma once

#include <wx/string.h>

// The short fixed texts that F1 and the context-help tool show for the
// controls of the main frame.
class HelpTips {
public:
    // The translated text for the control's identifier, with its line
    // breaks; empty when the control has none.
    static wxString TextFor(int id);
};
