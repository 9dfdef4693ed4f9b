/*
 * Reacts to the loop spinners, the group radios, the Custom Group tool and Reset Beats by moving
 * loop lengths between the spinners, the controller's custom copy and the grid table. A change
 * that would empty a non-empty program is confirmed first through ConfirmClear. A refusal puts the
 * control back to the state the table still has. While the custom group is edited, a spin goes to
 * the controller's custom lengths. In Standby it is written into the edited program by
 * ApplySpinnerLengths.
 */
#include "LoopGroupEditor.h"

#include <algorithm>

#include <wx/dirctrl.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/statusbr.h>

#include "ComposerConstants.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "GroupSetupPane.h"
#include "ProgramGridTable.h"
#include "VTProUtils.h"

namespace {

// Indexed by loop 0 to 5; LoopOfSpinner finds a window id's loop by a linear search of this table.
const int SPINNER_IDS[6] = {ID_LOOPSPINNERA, ID_LOOPSPINNERB, ID_LOOPSPINNERC,
                            ID_LOOPSPINNERD, ID_LOOPSPINNERE, ID_LOOPSPINNERF};
// Highest spinner value allowed; UpdateLoopBeats pulls a larger value back to it.
constexpr int MAX_SPINNER = 7;

}  // namespace

LoopGroupEditor::LoopGroupEditor(GUIController& controller) : m_c(controller) {}

int LoopGroupEditor::LoopOfSpinner(int id)
{
    for (int i = 0; i < 6; ++i) {
        if (SPINNER_IDS[i] == id) {
            return i;
        }
    }
    return -1;
}

void LoopGroupEditor::SetLoopGroup(int group)
{
    // The spinners' custom lengths are read first, so the table holds them whatever group is set
    // next.
    int quarters[6];
    for (int i = 0; i < 6; ++i) {
        quarters[i] = m_c.GetBeatQuarters(i, 1);
    }
    m_c.m_gridTable->SetCustomBeatQuarters(quarters);
    m_c.m_gridTable->SetLoopGroup(group);
    m_c.m_programGrid->ForceRefresh();
    // Status field 1 is recomputed for the selected PC file because the loop lengths it is
    // measured against may have changed.
    ShowBPMInfo(m_c.m_pcBrowser->GetPath(), nullptr);
}

void LoopGroupEditor::UpdateLoopBeats(int loop)
{
    wxSpinButton* spinner = m_c.m_LoopSpinner[loop];
    const int value = spinner->GetValue();
    // Example: a spin to 8 goes back to 7. A spin that pushes the group's total past 168 quarters
    // loses one step.
    if (value > MAX_SPINNER) {
        spinner->SetValue(MAX_SPINNER);
    } else if (m_c.CountBeatQuarters(1) > MAX_CUSTOM_QUARTERS) {
        // The step that crossed the limit is undone.
        spinner->SetValue(value - 1);
    }
    // The loop's length and the total are shown after any correction, so they match the spinner's
    // final value.
    m_c.ShowLoopBeats(loop, 1);
    m_c.ShowTotalBeats(1);
    m_c.m_groupSetupPane->Layout();
}

void LoopGroupEditor::ShowBPMInfo(const wxString& path, int* mask)
{
    // With no status bar nothing is shown, and mask is left as it was.
    if (m_c.m_statusBar == nullptr) {
        return;
    }
    m_c.m_statusBar->SetStatusText(VTProUtils::GetWAVInfo(path, m_c.m_gridTable->GetBeatQuarters(), mask), 1);
    // Field 2, where cache errors are shown, is emptied so an old message does not stay beside the
    // new tempo info.
    m_c.m_statusBar->SetStatusText(wxString(), 2);
}

bool LoopGroupEditor::ConfirmClear(const wxString& title)
{
    // An empty program is changed without asking; otherwise the user's answer decides, with no
    // default button.
    return m_c.m_gridTable->IsProgramEmpty() ||
           m_c.Confirm(title, wxNO_DEFAULT, _("This will clear the program you are editing\nAre you sure?"));
}

void LoopGroupEditor::ApplySpinnerLengths()
{
    int quarters[6];
    for (int i = 0; i < 6; ++i) {
        quarters[i] = m_c.GetBeatQuarters(i, 1);
    }
    m_c.m_gridTable->SetCustomBeatQuarters(quarters);
    m_c.m_programGrid->ForceRefresh();
}

void LoopGroupEditor::OnLoopSpinner(int loop)
{
    // -1 from LoopOfSpinner: the event came from no loop spinner.
    if (loop < 0) {
        return;
    }
    // While the custom group is edited, the new length goes to the controller's custom copy and
    // not to the edited program.
    if (m_c.IsEditCustomGroupMode()) {
        UpdateLoopBeats(loop);
        m_c.m_customBeatQuarters[loop] = m_c.GetBeatQuarters(loop, 1);
        return;
    }
    // Outside Standby and custom-group editing a spin changes nothing here.
    if (!m_c.IsStandbyMode()) {
        return;
    }
    if (!ConfirmClear(_("Confirm Change Beats"))) {
        // Refused: the spinner is set back to the length the edited program still has.
        m_c.SetCustomBeatQuarters(loop, m_c.m_gridTable->GetCustomBeatQuarters()[loop]);
        return;
    }
    UpdateLoopBeats(loop);
    ApplySpinnerLengths();
}

void LoopGroupEditor::OnGroupRadio(int group)
{
    ProgramGridTable& table = *m_c.m_gridTable;
    if (!ConfirmClear(_("Confirm Change Group"))) {
        // Refused: the radios are reset so that only the table's current group is checked;
        // m_nLoopGroup is 0-based, like the radio index.
        for (int i = 0; i < 3; ++i) {
            m_c.m_GroupRadio[i]->SetValue(table.m_nLoopGroup == i);
        }
        return;
    }
    // The controls are updated for the chosen group with the table's custom lengths before
    // SetLoopGroup rebuilds the program from the spinners.
    m_c.UpdateLoopGroup(group, table.GetCustomBeatQuarters());
    SetLoopGroup(group);
}

void LoopGroupEditor::OnCustomGroupTool(bool pressed)
{
    // Releasing the tool leaves custom-group editing through Cancel.
    if (!pressed) {
        m_c.Cancel();
        return;
    }
    // Editing cannot start while a job runs or outside Standby, so the tool is popped back up.
    if (m_c.IsBusy() || !m_c.IsStandbyMode()) {
        m_c.ToggleTool(ID_TOOLEDITCUSTOMGROUP, false);
        return;
    }
    m_c.SetMode(ControllerRules::MODE_EDITCUSTOMGROUP, true);
    // Editing starts from the unit's custom lengths held by the controller, not from the edited
    // program's lengths.
    m_c.UpdateLoopGroup(1, m_c.m_customBeatQuarters);
}

void LoopGroupEditor::OnResetBeats()
{
    // In Standby the reset changes the edited program, so it is confirmed and then applied as a
    // switch to group 1 with the default lengths.
    if (m_c.IsStandbyMode()) {
        if (!ConfirmClear(_("Confirm Reset Beats"))) {
            return;
        }
        m_c.UpdateLoopGroup(1, DEFAULT_GROUP1_BEAT_QUARTERS);
        SetLoopGroup(1);
    } else if (m_c.IsEditCustomGroupMode()) {
        // While the custom group is edited, the reset changes only the controller's custom copy
        // and the controls; the unit gets it on Save.
        std::copy(DEFAULT_GROUP1_BEAT_QUARTERS, DEFAULT_GROUP1_BEAT_QUARTERS + 6, m_c.m_customBeatQuarters);
        m_c.UpdateLoopGroup(1, DEFAULT_GROUP1_BEAT_QUARTERS);
    }
}
