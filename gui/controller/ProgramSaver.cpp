/*
 * Runs the Save command as a small state machine over the controller's modes. From Standby, Save
 * enters prime-save mode so the destination number can be chosen. A second Save sends the program;
 * for an empty program it instead erases the unit's copy after confirmation, or cancels. During
 * custom-group editing Save sends the custom lengths. Sends and erases mark the controller busy
 * and queue a USB job, and the job results handle the outcome.
 */
#include "ProgramSaver.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/spinbutt.h>
#include <wx/toolbar.h>

#include "BusyCode.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "ProTreeUtils.h"
#include "ProgramGridTable.h"
#include "USBEraseProgramThread.h"
#include "USBHandler.h"
#include "USBSendProgramAtomThread.h"
#include "USBSetCustomLoopGroupThread.h"
#include "stCustomGroup.h"

namespace {

// Passed as the send job's loop mask: the six low bits set, one for each loop.
constexpr int ALL_LOOPS = 63;
// Highest 0-based number the spinner accepts, shown to the user as program 99.
constexpr int LAST_PROGRAM = 98;

}  // namespace

ProgramSaver::ProgramSaver(GUIController& controller) : m_c(controller) {}

void ProgramSaver::OnSave()
{
    if (m_c.IsStandbyMode()) {
        Prime();
    } else if (m_c.IsPrimeSaveMode() && !m_c.m_gridTable->IsProgramEmpty()) {
        // A declined overwrite returns before UpdateStatus, and the controller stays in prime-save
        // mode.
        if (!SendProgram()) {
            return;
        }
    } else if (m_c.IsPrimeSaveMode()) {
        EraseOrCancel();
    } else if (m_c.IsEditCustomGroupMode()) {
        SendCustomGroup();
    }
    m_c.UpdateStatus();
}

void ProgramSaver::SelectInFlashTree(int number)
{
    ProTreeUtils(m_c.m_proBrowser).Init(number).SelectProgramOnly();
}

void ProgramSaver::Prime()
{
    // A program with no number gets 0 in the table, on the spinner and in the flash tree before
    // the destination is chosen.
    if (m_c.m_gridTable->m_nProgramNumber < 0) {
        m_c.m_gridTable->SetProgramNumber(0);
        m_c.m_programNumberSpinner->SetValue(0);
        SelectInFlashTree(0);
    }
    m_c.SetMode(ControllerRules::MODE_PRIMESAVE, true);
    ShowGroup();
}

// The spinners are usable only in Standby: a spin while the destination is
// chosen would show a length the program does not have.
void ProgramSaver::ShowGroup()
{
    m_c.UpdateLoopGroup(m_c.m_gridTable->m_nLoopGroup + 1, m_c.m_gridTable->GetCustomBeatQuarters());
}

bool ProgramSaver::SendProgram()
{
    ProgramGridTable& program = *m_c.m_gridTable;
    const int number = program.m_nProgramNumber;
    // Only a number the flash tree already holds needs confirming; declining keeps prime-save
    // mode.
    if (m_c.FlashTreeHolds(number) && !m_c.Confirm(_("Confirm Overwrite Program"), 0,
                                                   wxString::Format(_("OK to overwrite Program %d"), number + 1))) {
        return false;
    }
    // Back to Standby before the job is queued, so the controls show the program's group while the
    // job runs.
    m_c.SetMode(ControllerRules::MODE_STANDBY, true);
    ShowGroup();
    m_c.SetBusy(BUSY_SAVE);
    wxArrayString wavs;
    m_c.GetTempPaths(wavs, &program, ProTreeUtils::UNIT_PLAYLIST);
    // The protection sent is the tool's current toggle state; with no toolbar the program is sent
    // unprotected.
    const bool protect = m_c.m_toolBar != nullptr && m_c.m_toolBar->GetToolState(ID_TOOLPROTECT);
    // The job sends a copy of the program's sample block.
    m_c.m_usbHandler->Add(
        new USBSendProgramAtomThread(program, m_c.GetTempPathW(&program).GetXMLPath(), wavs, true, ALL_LOOPS, protect));
    return true;
}

void ProgramSaver::EraseOrCancel()
{
    const int number = m_c.m_gridTable->m_nProgramNumber;
    m_c.SetMode(ControllerRules::MODE_STANDBY, true);
    ShowGroup();
    // Erasing needs both a program on the unit at that number and a yes; otherwise Save just
    // cancels.
    if (m_c.FlashTreeHolds(number) &&
        m_c.Confirm(_("Confirm Clear Program"), 0, _("Saving an empty program will erase it\nAre you sure?"))) {
        m_c.SetBusy(BUSY_ERASE);
        m_c.m_usbHandler->Add(new USBEraseProgramThread(number));
        return;
    }
    m_c.Cancel();
}

void ProgramSaver::SendCustomGroup()
{
    stCustomGroup group;
    for (int i = 0; i < 6; ++i) {
        // The unit gets the controller's custom copy, which the spinners updated during editing.
        group.lengths[i] = m_c.m_customBeatQuarters[i];
    }
    m_c.SetBusy(BUSY_SAVE);
    m_c.m_usbHandler->Add(new USBSetCustomLoopGroupThread(group));
}

void ProgramSaver::OnProgramNumberSpin(int value)
{
    // Example: a spin to 99 or to -1 is held at 98 or 0, and that value is written back to the
    // spinner.
    const int number = std::clamp(value, 0, LAST_PROGRAM);
    m_c.m_programNumberSpinner->SetValue(number);
    // The same number, or any mode other than Standby and prime-save, changes nothing beyond the
    // clamped spinner.
    if (number == m_c.m_gridTable->m_nProgramNumber || !(m_c.IsStandbyMode() || m_c.IsPrimeSaveMode())) {
        return;
    }
    m_c.m_gridTable->SetProgramNumber(number);
    SelectInFlashTree(number);
    m_c.RestartLEDsTimer();
    m_c.UpdateStatus();
}
