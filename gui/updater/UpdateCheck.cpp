/*
 * Decides when to offer a firmware update and runs the updater dialog. Run brackets the dialog
 * with EnterUpdating and LeaveUpdating, stops the worker and waits for it, and asks the host to
 * close when Wait returns an installer.
 */
#include "UpdateCheck.h"

#include <memory>

#include <wx/frame.h>
#include <wx/msgdlg.h>

#include "Updater.h"
#include "UpdaterHost.h"

bool UpdateCheck::PromptDue(int unitVersion, bool& alreadyPrompted)
{
    // Versions 1 through 101 inclusive prompt: 101 prompts, 102 does not.
    if (alreadyPrompted || unitVersion < PROMPT_FIRST || unitVersion > PROMPT_LAST)
        return false;
    alreadyPrompted = true;
    return true;
}

bool UpdateCheck::AskToUpdate(UpdaterHost& host)
{
    return wxMessageBox(_("Vortel Pro software update needed\nUpdate now?"), _("Software Update"), wxYES_NO,
                        host.UpdaterParent()) == wxYES;
}

bool UpdateCheck::Run(UpdaterHost& host, Preferences& preferences)
{
    host.EnterUpdating();
    auto updater = std::make_unique<Updater>(UpdaterSettings::Load(preferences), &host);
    updater->ShowModal(wxDynamicCast(host.UpdaterParent(), wxFrame));
    // However the modal run ended, the worker stops after its current step.
    updater->RequestStop();
    const bool installing = updater->Wait() != nullptr;
    if (installing)
        host.CloseForInstaller();
    updater.reset();
    host.ForgetUnitVersion();
    host.LeaveUpdating();
    return installing;
}
