/*
 * Handles the events of the controller's three trees: the unit's tree in m_proBrowser, the PC
 * directory browser and the playlist arranger. It also handles the Delete tool and Save As.
 * Selection handlers store the chosen item in the preferences and audition loops through the
 * controller's Play and ShowBPMInfo, while expansion handlers store which nodes are open. Rename
 * handlers check labels with LabelProblem and either veto them with a deferred message through
 * Refuse or pass the change on: to the unit as a USB job, to a program XML file or to the playlist
 * folder on disk. Right clicks build menus with ContextMenus and show them through the replaceable
 * m_showMenu.
 */
#include "TreeEvents.h"

#include <wx/dirctrl.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include "CSampleMemoryAllocator.h"
#include "CacheEntries.h"
#include "ContextMenuCommands.h"
#include "ContextMenus.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "LoopPlayer.h"
#include "MainFrame.h"
#include "PCDirUtils.h"
#include "PreferenceKeys.h"
#include "Preferences.h"
#include "ProTreeUtils.h"
#include "ProgramGridTable.h"
#include "PromptProvider.h"
#include "USBHandler.h"
#include "USBSetSampleInfoThread.h"
#include "VTProUtils.h"
#include "ZantWAV.h"

TreeEvents::TreeEvents(GUIController& controller)
    : c(controller), m_showMenu([](wxWindow* window, wxMenu& menu) { window->PopupMenu(&menu); })
{}

// The directory control handles some of its tree's events itself and does
// not pass them on; these are taken at the tree, before it.
void TreeEvents::Install()
{
    // Only the browser's tree handlers and the arranger's mouse handler are bound here.
    wxTreeCtrl* browser = c.m_pcBrowser->GetTreeCtrl();
    browser->Bind(wxEVT_TREE_SEL_CHANGED, &TreeEvents::BrowserSelChanged, this);
    browser->Bind(wxEVT_TREE_ITEM_EXPANDED, &TreeEvents::BrowserExpChanged, this);
    browser->Bind(wxEVT_TREE_ITEM_COLLAPSED, &TreeEvents::BrowserExpChanged, this);
    browser->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &TreeEvents::BrowserItemRightClick, this);
    browser->Bind(wxEVT_TREE_END_LABEL_EDIT, &TreeEvents::BrowserLabelEdit, this);
    // A mouse binding also catches right clicks on the arranger's empty space, which raise no tree
    // item event.
    c.m_pcArranger->Bind(wxEVT_RIGHT_DOWN, &TreeEvents::ArrangerRightDown, this);
}

wxString TreeEvents::LabelProblem(const wxString& label)
{
    if (label.empty()) {
        return _("The name is empty.");
    }
    if (label == wxT(".") || label == wxT("..")) {
        return wxString::Format(_("'%s' cannot be a name."), label);
    }
    for (wxUniChar ch : label) {
        // Checks code points one by one: "a/b", a name with a tab (0x09) and one with DEL (0x7f)
        // are all refused.
        if (ch == wxT('/') || ch == wxT('\\') || ch.GetValue() < 0x20 || ch.GetValue() == 0x7f) {
            return _("A name may not hold separators or control characters.");
        }
    }
    return wxString();
}

// The message waits until the editor has closed, so it does not come up
// over it.
void TreeEvents::Refuse(wxTreeEvent& event, const wxString& title, const wxString& text)
{
    // The veto makes the tree keep the old label.
    event.Veto();
    // Title and text are captured by value, because the event is gone when the call runs.
    c.CallAfter([this, title, text] { c.Say(title, text); });
}

void TreeEvents::Play(const wxString& path)
{
    c.Play(path);
}

void TreeEvents::ShowTempo(const wxString& path, int* mask)
{
    c.ShowBPMInfo(path, mask);
}

void TreeEvents::FlashSelChanged(wxTreeEvent& event)
{
    // Skip lets the tree's own handling run as well.
    event.Skip();
    c.m_focusId = event.GetId();
    ProTreeUtils item(c.m_proBrowser);
    item.Init(event.GetItem());
    // Outside standby mode, or without a valid selection, the stored selection is left as it was.
    if (!c.m_proBrowser->GetSelection().IsOk() || !c.IsStandbyMode() || !item.IsOk()) {
        return;
    }
    // Both keys are deleted first, so selecting a program does not keep the loop index of an
    // earlier selection.
    c.m_preferences->Delete(PreferenceKeys::SELECTED_PROGRAM_HW);
    c.m_preferences->Delete(PreferenceKeys::SELECTED_LOOP_HW);
    if (item.IsProgramFile()) {
        c.m_preferences->WriteInt(PreferenceKeys::SELECTED_PROGRAM_HW, item.GetProgramNumber());
    } else if (item.IsSampleInfo()) {
        c.m_preferences->WriteInt(PreferenceKeys::SELECTED_PROGRAM_HW, item.GetProgramNumber());
        c.m_preferences->WriteInt(PreferenceKeys::SELECTED_LOOP_HW, item.GetSampleIndex());
        TempPath& cached = CacheEntries(c.m_tempPaths).Loop(*item.GetSampleInfo(), ProTreeUtils::UNIT_PLAYLIST);
        // A loop is auditioned only when its WAV is already in the cache; nothing is fetched from
        // the unit here.
        if (cached.WAVFileExists()) {
            ShowTempo(cached.GetWAVPath(), nullptr);
            Play(cached.GetWAVPath());
        }
    }
}

void TreeEvents::FlashExpChanged(wxTreeEvent& event)
{
    event.Skip();
    if (!ControllerRules::IsActive(c.m_mode)) {
        return;
    }
    ProTreeUtils item(c.m_proBrowser);
    item.Init(event.GetItem());
    if (item.IsProgramFile()) {
        const bool expanded = event.GetEventType() == wxEVT_TREE_ITEM_EXPANDED;
        // Stores 1 for expanded or 0 for collapsed under the program's number; only program items
        // are recorded.
        c.m_preferences->WriteIntArray(PreferenceKeys::EXPANDED_PROGRAMS_HW, expanded ? 1 : 0, item.GetProgramNumber());
    }
}

// The loop is renamed in a copy of its record; the item takes the name
// when the unit has confirmed it.
void TreeEvents::FlashLabelEdit(wxTreeEvent& event)
{
    event.Skip();
    ProTreeUtils item(c.m_proBrowser);
    item.Init(event.GetItem());
    // When editing begins, only loop items may be edited; every other item is vetoed.
    if (event.GetEventType() == wxEVT_TREE_BEGIN_LABEL_EDIT) {
        if (item.IsSampleInfo()) {
            item.EditLabel();
        } else {
            event.Veto();
        }
        return;
    }
    if (!item.IsSampleInfo()) {
        event.Veto();
        return;
    }
    if (event.IsEditCancelled()) {
        item.ResetLabel();
        return;
    }
    // Only trailing blanks are trimmed; leading ones stay in the name.
    const wxString label = wxString(event.GetLabel()).Trim(true);
    wxString problem = LabelProblem(label);
    // The limit counts UTF-8 bytes, so 50 two-byte characters make 100 bytes and are refused,
    // although they are only 50 characters.
    if (problem.empty() && label.utf8_str().length() > MAX_LOOP_NAME_BYTES) {
        problem = wxString::Format(_("A loop name holds at most %d bytes."), int(MAX_LOOP_NAME_BYTES));
    }
    // The label is reset whatever the outcome; the name shown changes only when the unit confirms
    // it.
    item.ResetLabel();
    if (!problem.empty()) {
        Refuse(event, _("Rename"), problem);
        return;
    }
    // The copy leaves the tree's record unchanged until the job is done.
    CSampleInfo info(*item.GetSampleInfo());
    VTProUtils::String2LoopName(label, info.m_szLoopName);
    c.m_usbHandler->Add(new USBSetSampleInfoThread(info));
    // The veto stops the tree from taking the typed label now.
    event.Veto();
}

void TreeEvents::FlashItemRightClick(wxTreeEvent& event)
{
    event.Skip();
    c.m_focusId = event.GetId();
    ProTreeUtils item(c.m_proBrowser);
    item.Init(event.GetItem());
    if (!c.IsStandbyMode() || !item.IsOk()) {
        return;
    }
    item.Select();
    const int number = item.IsProgramFile() ? item.GetProgramNumber() : -1;
    // Only program items with a number from 0 to 98 index m_protected; loops and other items get
    // -1 and count as unprotected.
    const bool protect = number >= 0 && number < 99 && c.m_protected[number];
    std::unique_ptr<wxMenu> menu = ContextMenus::ForTreeItem(item, ContextMenus::View::Flash, protect);
    // ForTreeItem may build no menu, and then nothing is shown.
    if (menu) {
        m_showMenu(c.m_proBrowser, *menu);
    }
}

void TreeEvents::BrowserSelChanged(wxTreeEvent& event)
{
    event.Skip();
    // wxID_TREECTRL is the focus value by which DeleteTool recognizes the browser.
    c.m_focusId = wxID_TREECTRL;
    PCDirUtils item(c.m_pcBrowser);
    item.Init(event.GetItem());
    if (!ControllerRules::IsActive(c.m_mode)) {
        return;
    }
    if (!c.m_pcBrowser->GetTreeCtrl()->GetSelection().IsOk()) {
        return;
    }
    c.m_preferences->WriteString(PreferenceKeys::SELECTED_PATH, c.m_pcBrowser->GetPath());
    if (item.IsOk() && item.IsWAV()) {
        int mask = 0;
        ShowTempo(item.GetPath(), &mask);
        // The file is auditioned only when ShowTempo sets a nonzero mask; a WAV left at 0 is shown
        // but not played.
        if (mask != 0) {
            Play(item.GetPath());
        }
    }
}

void TreeEvents::BrowserExpChanged(wxTreeEvent& event)
{
    event.Skip();
    if (!ControllerRules::IsActive(c.m_mode)) {
        return;
    }
    PCDirUtils item(c.m_pcBrowser);
    item.Init(event.GetItem());
    if (!item.IsOk()) {
        return;
    }
    const wxString path = item.GetPath();
    if (event.GetEventType() == wxEVT_TREE_ITEM_EXPANDED) {
        c.m_preferences->WriteStringHash(PreferenceKeys::EXPANDED_DIRS, path, false, false);
    } else {
        c.m_preferences->WriteStringHash(PreferenceKeys::EXPANDED_DIRS, path, true, true);
    }
}

void TreeEvents::BrowserItemRightClick(wxTreeEvent& event)
{
    event.Skip();
    c.m_focusId = wxID_TREECTRL;
    PCDirUtils item(c.m_pcBrowser);
    item.Init(event.GetItem());
    // The item is selected first, so the menu's commands act on the item that was clicked.
    item.Select();
    std::unique_ptr<wxMenu> menu = ContextMenus::ForBrowserItem(item);
    if (menu) {
        m_showMenu(c.m_pcBrowser, *menu);
    }
}

// The directory control renames the file itself; a name that cannot be one,
// or that another entry of the folder has, is refused before it tries.
void TreeEvents::BrowserLabelEdit(wxTreeEvent& event)
{
    if (event.IsEditCancelled()) {
        event.Skip();
        return;
    }
    PCDirUtils item(c.m_pcBrowser);
    item.Init(event.GetItem());
    const wxString label = event.GetLabel();
    // Checked trimmed on both sides, while the untrimmed label is used for the path below.
    wxString problem = LabelProblem(wxString(label).Trim(true).Trim(false));
    if (problem.empty() && item.IsOk()) {
        wxFileName renamed(item.GetPath());
        if (item.IsDir()) {
            // For a folder the new path is its parent joined with the label; for a file only the
            // name changes, so /music/a.wav renamed to b.wav gives /music/b.wav.
            renamed = wxFileName(wxFileName(item.GetPath()).GetPath(), label);
        } else {
            renamed.SetFullName(label);
        }
        // An unchanged name is no clash; with NO_FOLLOW, a dangling link of that name still counts
        // as existing.
        if (renamed.GetFullPath() != item.GetPath() &&
            (wxFileName::Exists(renamed.GetFullPath(), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))) {
            problem = wxString::Format(_("'%s' already exists."), label);
        }
    }
    if (!problem.empty()) {
        Refuse(event, _("Rename"), problem);
        return;
    }
    // Skipping lets the directory control do the rename itself.
    event.Skip();
}

void TreeEvents::ArrangerSelChanged(wxTreeEvent& event)
{
    event.Skip();
    c.m_focusId = event.GetId();
    ProTreeUtils item(c.m_pcArranger);
    item.Init(event.GetItem());
    if (!c.m_pcArranger->GetSelection().IsOk() || !c.IsStandbyMode() || !item.IsOk()) {
        return;
    }
    // All three keys are cleared, so no program or loop of an earlier selection stays behind.
    c.m_preferences->Delete(PreferenceKeys::SELECTED_PLAYLIST_PC);
    c.m_preferences->Delete(PreferenceKeys::SELECTED_PROGRAM_PC);
    c.m_preferences->Delete(PreferenceKeys::SELECTED_LOOP_PC);
    c.m_preferences->WriteString(PreferenceKeys::SELECTED_PLAYLIST_PC, item.GetPlaylistLink());
    if (item.IsProgramFile() || item.IsSampleInfo()) {
        c.m_preferences->WriteInt(PreferenceKeys::SELECTED_PROGRAM_PC, item.GetProgramNumber());
    }
    if (!item.IsSampleInfo()) {
        return;
    }
    c.m_preferences->WriteInt(PreferenceKeys::SELECTED_LOOP_PC, item.GetSampleIndex());
    TempPath& cached = CacheEntries(c.m_tempPaths).Loop(*item.GetSampleInfo(), item.GetPlaylistLink());
    const wxString wav = cached.GetWAVPath();
    // On the first selection of a loop, its WAV is extracted from the program XML into the cache;
    // if the XML cannot be loaded, nothing is written and the path is passed on as it is.
    if (!cached.WAVFileExists()) {
        CProgramFile program;
        if (ZantWAVLoadProgramXML(item.GetProgramXMLPath().fn_str(), program)) {
            ZantWAVSaveSampleWAV(program.GetSampleFile(item.GetSampleIndex()), wav.fn_str());
            // Frees the sample data that loading the program brought in.
            CSampleMemoryAllocator::FreeSampleData(program);
        }
    }
    ShowTempo(wav, nullptr);
    Play(wav);
}

void TreeEvents::ArrangerLabelEdit(wxTreeEvent& event)
{
    event.Skip();
    ProTreeUtils item(c.m_pcArranger);
    item.Init(event.GetItem());
    // Loops and playlist links may be edited; for a link the tree's own editor is used unchanged.
    if (event.GetEventType() == wxEVT_TREE_BEGIN_LABEL_EDIT) {
        if (item.IsSampleInfo()) {
            item.EditLabel();
        } else if (!item.IsPlaylistLink()) {
            event.Veto();
        }
        return;
    }
    if (event.IsEditCancelled()) {
        item.ResetLabel();
        return;
    }
    const wxString label = wxString(event.GetLabel()).Trim(true);
    wxString problem = LabelProblem(label);
    // The byte limit applies to loop names only; playlist names are checked by LabelProblem alone.
    if (item.IsSampleInfo() && problem.empty() && label.utf8_str().length() > MAX_LOOP_NAME_BYTES) {
        problem = wxString::Format(_("A loop name holds at most %d bytes."), int(MAX_LOOP_NAME_BYTES));
    }
    if (!problem.empty()) {
        item.ResetLabel();
        Refuse(event, _("Rename"), problem);
        return;
    }
    if (item.IsPlaylistLink()) {
        // On success the event is not vetoed, so the tree keeps the new playlist label.
        RenamePlaylist(event, label);
        return;
    }
    // The loop's label is vetoed here and set by SetSampleInfo only after the XML has been
    // written.
    event.Veto();
    if (!item.IsSampleInfo()) {
        return;
    }
    CSampleInfo info(*item.GetSampleInfo());
    VTProUtils::String2LoopName(label, info.m_szLoopName);
    const wxString path = item.GetProgramXMLPath();
    if (!ZantWAVUpdateProgramXML(path.fn_str(), info)) {
        item.ResetLabel();
        const wxString reason = wxString::FromUTF8(ZantWAVGetLastError());
        Refuse(event, _("Rename"), wxString::Format(_("Could not write %s"), path) + wxT("\n") + reason);
        return;
    }
    item.SetSampleInfo(info);
}

// The program items keep the paths of their files; after the folder has
// moved the arranger is read again, with the renamed playlist selected.
bool TreeEvents::RenamePlaylist(wxTreeEvent& event, const wxString& label)
{
    ProTreeUtils item(c.m_pcArranger);
    item.Init(event.GetItem());
    const wxString old = item.GetPlaylistLink();
    // For example, /lists/A with label B becomes /lists/B.
    wxFileName target(old);
    target.SetFullName(label);
    const wxString renamed = target.GetFullPath();
    if (renamed == old) {
        // An unchanged name counts as success, and the disk is not touched.
        return true;
    }
    if (target.GetPath() != wxFileName(old).GetPath()) {
        Refuse(event, _("Rename"), _("A playlist stays in the playlist folder."));
        return false;
    }
    // Refuses a name that another playlist in the arranger already links to.
    if (ProTreeUtils(c.m_pcArranger).Init(renamed).IsPlaylistLink()) {
        Refuse(event, _("Rename"), wxString::Format(wxT("Playlist '%s' already exists"), label));
        return false;
    }
    // Any other file or folder of that name also blocks the rename.
    if (wxFileName::DirExists(renamed) || wxFileName::FileExists(renamed)) {
        Refuse(event, _("Rename"), wxString::Format(wxT("Playlist directory '%s' already exists"), label));
        return false;
    }
    if (!wxRenameFile(old, renamed, false)) {
        Refuse(event, _("Rename"),
               wxString::Format(wxT("Failed to rename playlist '%s' to '%s'"), wxFileName(old).GetFullName(), label));
        return false;
    }
    // The link changes at once, while the rebuild is deferred with CallAfter so the tree is not
    // rebuilt inside its own label-edit event.
    item.SetPlaylistLink(renamed);
    c.CallAfter([this, renamed] {
        ProTreeUtils(c.m_pcArranger).UpdateTree(c.m_playlistRoot);
        ProTreeUtils(c.m_pcArranger).Init(renamed).Select();
    });
    return true;
}

void TreeEvents::ArrangerItemRightClick(wxTreeEvent& event)
{
    event.Skip();
    c.m_focusId = event.GetId();
    ProTreeUtils item(c.m_pcArranger);
    item.Init(event.GetItem());
    if (!c.IsStandbyMode() || !item.IsOk()) {
        return;
    }
    item.Select();
    std::unique_ptr<wxMenu> menu = ContextMenus::ForTreeItem(item, ContextMenus::View::Arranger, false);
    if (menu) {
        m_showMenu(c.m_pcArranger, *menu);
    }
}

void TreeEvents::ArrangerRightDown(wxMouseEvent& event)
{
    event.Skip();
    // While the controller is busy, focus is left unchanged.
    if (c.IsBusy()) {
        return;
    }
    c.m_focusId = ID_PCARRANGER;
    if (!c.IsStandbyMode()) {
        return;
    }
    int flags = 0;
    c.m_pcArranger->HitTest(event.GetPosition(), flags);
    // Clicks on an item's icon or label are left to ArrangerItemRightClick; only empty space gets
    // this menu.
    if ((flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL)) != 0) {
        return;
    }
    std::unique_ptr<wxMenu> menu = ContextMenus::ForArrangerSpace();
    m_showMenu(c.m_pcArranger, *menu);
}

void TreeEvents::DeleteTool()
{
    switch (c.m_focusId) {
        case ID_PROGRAMGRID:
            // Rows 0 to 5 are checked, and a row is emptied only when its first cell is selected.
            for (int row = 0; row < 6; ++row) {
                if (c.m_programGrid->IsInSelection(row, 0)) {
                    c.m_gridTable->SetLoopEmpty(row);
                }
            }
            c.m_programGrid->ForceRefresh();
            break;
        case wxID_TREECTRL: {
            PCDirUtils item(c.m_pcBrowser);
            item.Init();
            // Only files are deleted with the tool; a selected folder is ignored.
            if (item.IsOk() && !item.IsDir()) {
                c.DoDIRMENUDELETEClick();
            }
            break;
        }
        case ID_PROBROWSER:
        case ID_PCARRANGER: {
            // Both trees share one path; the focus chooses which tree the item is read from.
            ProTreeUtils item(c.m_focusId == ID_PROBROWSER ? c.m_proBrowser : c.m_pcArranger);
            item.Init();
            if (item.IsSampleInfo()) {
                c.DoSAMPLEMENUDELETEClick();
            } else if (item.IsProgramFile()) {
                c.DoPROGRAMMENUDELETEClick();
            } else if (item.IsPlaylistLink()) {
                c.DoPLAYLISTMENUDELETEClick();
            }
            break;
        }
        default:
            break;
    }
}

// The file is written before the arranger changes; a failed write gives the
// edited program its number back.
void TreeEvents::SaveAs()
{
    const int number = c.m_gridTable->m_nProgramNumber;
    // A negative number or an empty program leaves nothing to save.
    if (c.IsBusy() || !c.IsStandbyMode() || number < 0 || c.m_gridTable->IsProgramEmpty()) {
        return;
    }
    ProTreeUtils arranger(c.m_pcArranger);
    wxString link;
    if (arranger.GetPlaylistCount() == 0) {
        // With no playlist, one is created and its link is used; if none appears, the empty link
        // ends the save below.
        c.DoMENUCREATEClick();
        link = ProTreeUtils(c.m_pcArranger).GetFirstPlaylistLink();
    } else if (arranger.GetPlaylistCount() == 1) {
        link = arranger.GetFirstPlaylistLink();
    } else {
        wxArrayString links;
        wxArrayString labels;
        arranger.GetPlaylists(links, labels);
        const wxString answer = PromptProvider::Get().GetChoice(
            wxString::Format(_("Select playlist in which to save Program %d"), number + 1), _("Select Playlist"),
            labels, c.m_frame);
        // An empty answer means the choice was cancelled.
        const int index = answer.empty() ? wxNOT_FOUND : labels.Index(answer, true);
        if (index == wxNOT_FOUND) {
            return;
        }
        link = links[size_t(index)];
    }
    if (link.empty()) {
        return;
    }
    const long answer = PromptProvider::Get().GetNumber(wxEmptyString, _("Program number:"), _("Change Program Number"),
                                                        number + 1, 1, 99, c.m_frame);
    // The prompt is one-based and m is zero-based: entering 5 gives m = 4, and an answer below 1
    // makes m negative and ends here.
    const int m = int(answer) - 1;
    if (m < 0) {
        return;
    }
    ProTreeUtils existing(c.m_pcArranger);
    existing.Init(link, m);
    // An existing program at that number is overwritten only after confirmation, and its path is
    // passed on to the write.
    const bool replace = existing.IsProgramFile();
    const wxString replacedPath = replace ? existing.GetProgramXMLPath() : wxString();
    if (replace &&
        !c.Confirm(_("Confirm Replace Program"), 0, wxString::Format(_("OK to overwrite Program %d?"), m + 1))) {
        return;
    }
    // The number is set before the write because the file is written from the grid table; a failed
    // write restores the old number.
    c.m_gridTable->SetProgramNumber(m);
    ContextMenuCommands files(c);
    if (!files.WriteProgramFile(*c.m_gridTable, link, replacedPath)) {
        c.m_gridTable->SetProgramNumber(number);
        return;
    }
    // The cached loops of the program replaced would be played in its place.
    CacheEntries(c.m_tempPaths).DeleteWAVs(m, link);
    files.ShowWrittenProgram(link, m);
    c.m_programGrid->ForceRefresh();
    // After the arranger shows the written program, the grid, LEDs timer and status are refreshed.
    c.RestartLEDsTimer();
    c.UpdateStatus();
}
