/*
 * Reports how a playlist restore ended. Completion shows nothing, while a failure becomes one
 * message that names the playlist, the step that failed, the reason and how many steps were
 * dropped.
 */
#include "RestoreBatch.h"

#include <wx/intl.h>

#include "GUIController.h"

RestoreBatch::RestoreBatch(GUIController& controller, const wxString& playlist) : m_c(controller), m_playlist(playlist)
{}

// The refresh that follows the last send shows the unit's new programs.
void RestoreBatch::OnComplete() {}

void RestoreBatch::OnFailed(const wxString& step, const wxString& error, int dropped)
{
    wxString text = wxString::Format(_("Restoring playlist %s stopped at %s:\n%s"), m_playlist, step,
                                     error.empty() ? wxString(_("the unit did not accept it")) : error);
    if (dropped > 0) {
        // wxPLURAL picks the wording by count: 1 gives "1 more step was not done.", 3 gives "3
        // more steps were not done."
        text += "\n" + wxString::Format(wxPLURAL("%d more step was not done.", "%d more steps were not done.", dropped),
                                        dropped);
    }
    m_c.Say(_("Restore Playlist"), text);
}
