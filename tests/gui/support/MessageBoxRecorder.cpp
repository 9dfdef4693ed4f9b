/*
 * For its lifetime, registered as a wx modal dialog hook: each dialog's title, and for message
 * boxes its message, is recorded and answered OK without being shown.
 */
#include "MessageBoxRecorder.h"

#include <wx/msgdlg.h>

MessageBoxRecorder::MessageBoxRecorder()
{
    Register();
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    Unregister();
}

int MessageBoxRecorder::Enter(wxDialog* dialog)
{
    Shown shown;
    shown.title = dialog->GetTitle();
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        shown.message = box->GetMessage();
    m_boxes.push_back(shown);
    return wxID_OK;
}

void MessageBoxRecorder::Exit(wxDialog*) {}
