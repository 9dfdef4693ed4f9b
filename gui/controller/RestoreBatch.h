#pragma once

#include <wx/string.h>

#include "USBJobBatch.h"

class GUIController;

// The jobs of one playlist restore: the erase of the unit, then one send
// per program. When a step fails the queue drops the rest, and the user is
// told which step failed and why.
class RestoreBatch : public USBJobBatch {
public:
    RestoreBatch(GUIController& controller, const wxString& playlist);

    void OnComplete() override;
    void OnFailed(const wxString& step, const wxString& error, int dropped) override;

private:
    GUIController& m_c;
    wxString m_playlist;
};
