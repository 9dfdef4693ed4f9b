// The program's entry: the framework's main hands over to the application.
#include <wx/app.h>

#include "ZantGUI.h"

wxIMPLEMENT_APP(ZantGUI);
