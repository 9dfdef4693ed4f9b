#pragma once

#include <wx/modalhook.h>

// Installed for a whole GUI test run: a modal dialog that no test answers
// (no MessageBoxRecorder alive) fails the running test and is cancelled
// instead of waiting for a user who is not there.
class UnexpectedDialogGuard : public wxModalDialogHook {
public:
    UnexpectedDialogGuard();
    ~UnexpectedDialogGuard() override;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;
};
