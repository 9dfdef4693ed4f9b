#include "LoopNameAttr.h"

#include "CSampleInfo.h"

LoopNameAttr::LoopNameAttr()
{
    // The name field keeps one byte for its terminator.
    auto* editor = new wxGridCellTextEditor();
    editor->SetParameters(wxString::Format("%d", int(CSampleInfo::NAME_LENGTH) - 1));
    SetEditor(editor);
}
