#pragma once

#include <wx/string.h>

class wxWindow;

// Runs one drag out of the program: the path travels as a file list of one
// entry, copy being the only operation offered, and returns once the drag is
// over (dropped or cancelled). What the drop did is not looked at. Tests put
// in a runner that hands the path to a drop target of their choice.
class DragRunner {
public:
    DragRunner() = default;
    virtual ~DragRunner() = default;
    DragRunner(const DragRunner&) = delete;
    DragRunner& operator=(const DragRunner&) = delete;

    // source: the window the drag starts from (the tree that raised the
    // begin-drag event); path: absolute.
    virtual void Run(wxWindow& source, const wxString& path);
};
