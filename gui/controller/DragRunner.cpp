#include "DragRunner.h"

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/window.h>

void DragRunner::Run(wxWindow& source, const wxString& path)
{
    // The drop source only points at the data; both live until the modal
    // drag has returned.
    wxFileDataObject data;
    data.AddFile(path);
    wxDropSource drag(data, &source);
    drag.DoDragDrop(wxDrag_CopyOnly);
}
