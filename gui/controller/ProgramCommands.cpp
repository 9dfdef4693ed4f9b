/*
 * Carries out the commands that belong to no view, using the controller's trees, grid table,
 * toolbar and USB queue. NewProgram and Protect act only in the modes they check. Refresh empties
 * the temporary cache, rebuilds the PC browser and, in Standby, queues a read of the program list.
 * MenuUpdate copies tool states into the menus. Help, HelpKey and ToolEntered together find the
 * control a help tip is for and keep one tip window open at a time.
 */
#include "ProgramCommands.h"

#include <algorithm>

#include <wx/cshelp.h>
#include <wx/dirctrl.h>
#include <wx/grid.h>
#include <wx/spinbutt.h>
#include <wx/tipwin.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include "BusyCode.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "HelpTips.h"
#include "MainFrame.h"
#include "PCDirUtils.h"
#include "PreferenceKeys.h"
#include "Preferences.h"
#include "ProTreeUtils.h"
#include "ProgramGridTable.h"
#include "ResourceDir.h"
#include "USBGetProgramListThread.h"
#include "USBHandler.h"
#include "USBProtectProgramThread.h"
#include "launch.h"
#include "wxDirTraverserAll.h"

const char* const ProgramCommands::GUI_MANUAL = "Vortel_Pro_Arranger_User_Guide.pdf";
const char* const ProgramCommands::PRO_MANUAL = "Vortel_PRO_MANUAL.pdf";
const char* const ProgramCommands::WEB_SITE = "https://www.zantsound.example/";

namespace {

// Width passed to each wxTipWindow, in pixels.
constexpr int TIP_WIDTH = 200;
// Tools whose toggle state MenuUpdate copies into the check mark of the matching menu item.
const int CHECK_TOOLS[] = {ID_TOOLPROTECT, ID_TOOLEDITCUSTOMGROUP, ID_TOOLPLAY, ID_TOOLLOOP};

}  // namespace

void ProgramCommands::NewProgram()
{
    // A new program is refused while a job runs or outside Standby.
    if (c.IsBusy() || !c.IsStandbyMode()) {
        return;
    }
    c.SetProgram(nullptr);
    // The new program starts in group 1 with the unit's custom lengths, both on the controls and
    // in the table.
    c.UpdateLoopGroup(1, c.m_customBeatQuarters);
    c.m_gridTable->SetCustomBeatQuarters(c.m_customBeatQuarters);
    c.m_gridTable->SetLoopGroup(1);

    int number = 0;
    // Numbered after the flash tree's last program and capped at MAX_PROGRAM; an empty tree gives
    // 0. Example: last program 11 gives 12.
    if (CProgramFile* last = ProTreeUtils(c.m_proBrowser).GetLastProgramFile()) {
        number = std::min(last->m_nProgramNumber + 1, int(CProgramFile::MAX_PROGRAM));
    }
    c.m_gridTable->SetProgramNumber(number);
    c.m_programNumberSpinner->SetValue(number);
    c.m_programNumberSpinner->Enable(true);
    // The flash tree's selection follows the new number, so it matches the spinner.
    ProTreeUtils(c.m_proBrowser).Init(number).SelectProgramOnly();
    c.m_programGrid->ForceRefresh();
    c.RestartLEDsTimer();
    c.UpdateStatus();
}

void ProgramCommands::NewPlaylist()
{
    ProTreeUtils(c.m_pcArranger).AddPlaylist(c.m_playlistRoot.GetPath(), wxString());
}

// The tool has toggled by itself; the command's state is the new one.
void ProgramCommands::Protect(wxCommandEvent& event)
{
    const bool protect = event.IsChecked();
    // In prime-save mode nothing is sent; only the tool's bitmaps are redrawn.
    if (c.IsPrimeSaveMode()) {
        c.SetCheckToolBitmaps(ID_TOOLPROTECT);
        return;
    }
    const int number = c.m_gridTable->m_nProgramNumber;
    if (!c.IsStandbyMode()) {
        // Outside Standby the tool is set back to the program's known protection; a number outside
        // 0 to 98 shows as unprotected.
        c.ToggleTool(ID_TOOLPROTECT, number >= 0 && number < 99 && c.m_protected[number]);
        return;
    }
    c.ToggleTool(ID_TOOLPROTECT, protect);
    c.SetCheckToolBitmaps(ID_TOOLPROTECT);
    // A program with no number (-1) only changes the tool; the unit is sent the change only for a
    // numbered program.
    if (number >= 0) {
        c.m_usbHandler->Add(new USBProtectProgramThread(number, protect));
    }
}

void ProgramCommands::Refresh()
{
    // The temporary cache is emptied in every mode; only in Standby is the list read from the unit
    // again.
    wxDirTraverserAll::DeleteAll(TempPath::GetTempPathDir());
    if (c.IsStandbyMode()) {
        c.m_usbHandler->Add(new USBGetProgramListThread);
    }
    c.m_unitBeta = -1;
    c.m_unitVersion = -1;

    // The selected path is kept across ReCreateTree; the expanded folders come back from the
    // preferences, not from the tree being replaced.
    const wxString path = c.m_pcBrowser->GetPath();
    wxArrayString expanded;
    c.m_preferences->ReadStringArray(PreferenceKeys::EXPANDED_DIRS, expanded);
    c.m_pcBrowser->ReCreateTree();
    PCDirUtils(c.m_pcBrowser).SetExpansions(expanded);
    c.m_pcBrowser->SetPath(path);
}

void ProgramCommands::OpenManual(const wxString& name)
{
    // Manuals are looked up in the docs folder of the resource directory.
    wxViewPDFFile(ResourceDir::Path(wxT("docs"), name));
}

void ProgramCommands::VisitWebSite()
{
    wxViewHTMLFile(WEB_SITE);
}

void ProgramCommands::StartContextHelp()
{
    // With true, the constructor enters context-help mode at once and returns only when that mode
    // ends.
    wxContextHelp help(c.m_frame, true);
}

void ProgramCommands::MenuUpdate(wxUpdateUIEvent& event)
{
    // Skipped first, so other handlers still see the event.
    event.Skip();
    const int id = event.GetId();
    // Only menu items that have a matching tool are updated, and only while the controller's mode
    // is active.
    if (!ControllerRules::IsActive(c.m_mode) || c.m_toolBar == nullptr || c.m_toolBar->FindById(id) == nullptr) {
        return;
    }
    event.Enable(c.m_toolBar->GetToolEnabled(id));
    if (std::find(std::begin(CHECK_TOOLS), std::end(CHECK_TOOLS), id) != std::end(CHECK_TOOLS)) {
        event.Check(c.m_toolBar->GetToolState(id));
    }
}

void ProgramCommands::ToolEntered(wxCommandEvent& event)
{
    event.Skip();
    // The selection carries the tool's id, or -1 when the pointer is over no tool.
    m_toolUnderPointer = event.GetSelection();
}

void ProgramCommands::Help(wxHelpEvent& event)
{
    int id = event.GetId();
    // Help on the toolbar itself goes to the tool under the pointer; a gap gives no tip.
    if (id == ID_TOOLBAR) {
        if (m_toolUnderPointer < 0 || c.m_toolBar->FindById(m_toolUnderPointer) == nullptr) {
            return;
        }
        id = m_toolUnderPointer;
    } else if (c.m_programGrid != nullptr && c.m_programGrid->GetScreenRect().Contains(event.GetPosition())) {
        id = ID_PROGRAMGRID;
    }
    const wxString text = HelpTips::TextFor(id);
    // With no tip for the id, the event goes on to default handling.
    if (text.empty()) {
        event.Skip();
        return;
    }
    m_lastTip = text;
    if (c.m_tipWindow != nullptr) {
        // The old tip is detached from the pointer before it closes, so its closing cannot null
        // the pointer once the new tip is stored there.
        c.m_tipWindow->SetTipWindowPtr(nullptr);
        c.m_tipWindow->Close();
    }
    // The tip sets c.m_tipWindow to null itself when it closes.
    c.m_tipWindow = new wxTipWindow(c.m_frame, text, TIP_WIDTH, &c.m_tipWindow);
}

bool ProgramCommands::HelpKey(wxKeyEvent& event)
{
    // Returning false lets other keys, and F1 outside an active mode, be handled as usual.
    if (event.GetKeyCode() != WXK_F1 || !ControllerRules::IsActive(c.m_mode)) {
        return false;
    }
    const wxPoint pointer = wxGetMousePosition();
    wxWindow* target = wxWindow::FindFocus();
    if (target == nullptr) {
        target = wxFindWindowAtPoint(pointer);
    }
    if (target == nullptr) {
        // F1 is consumed even when no window is found.
        return true;
    }
    // Over the focused control the pointer says where; elsewhere the
    // control itself is meant.
    const wxRect rect = target->GetScreenRect();
    const wxPoint where = rect.Contains(pointer) ? pointer : rect.GetPosition() + rect.GetSize() / 2;
    wxHelpEvent help(wxEVT_HELP, target->GetId(), where, wxHelpEvent::Origin_Keyboard);
    help.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(help);
    return true;
}
