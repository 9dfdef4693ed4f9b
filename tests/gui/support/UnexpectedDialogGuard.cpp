/*
 * Registered as a wx modal dialog hook for a whole run: each dialog that reaches it fails the
 * running test, naming its title and any message, and is answered Cancel without being shown.
 */
#include "UnexpectedDialogGuard.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

UnexpectedDialogGuard::UnexpectedDialogGuard()
{
    Register();
}

UnexpectedDialogGuard::~UnexpectedDialogGuard()
{
    Unregister();
}

int UnexpectedDialogGuard::Enter(wxDialog* dialog)
{
    wxString message;
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        message = box->GetMessage();
    ADD_FAILURE() << "a modal dialog no test answers: \"" << dialog->GetTitle().utf8_str() << "\" "
                  << message.utf8_str();
    return wxID_CANCEL;
}

void UnexpectedDialogGuard::Exit(wxDialog*) {}
