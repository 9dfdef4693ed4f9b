/*
 * Gives the test application the program's application and vendor names.
 */
#include "GuiTestApp.h"

bool GuiTestApp::OnInit()
{
    SetAppName("VTProArranger");
    SetVendorName("ZantSound");
    return true;
}
