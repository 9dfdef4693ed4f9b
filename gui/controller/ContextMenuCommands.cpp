/*
 * Carries out the pop-up menu commands for the unit browser, the PC arranger and the PC file
 * browser. ActiveTree and OnUnit both follow m_flashTreeActive. On the unit, a command marks the
 * controller busy where it erases or imports and queues a USB job. On a PC playlist, a command
 * changes the XML and WAV files through ZantWAV calls, then updates the arranger's items and the
 * temp cache. A Place records an item as link, program and loop, so Find can look the item up
 * again after a dialog or a yield. Failures are shown through Say, with the library's last error
 * added when there is one.
 */
#include "ContextMenuCommands.h"

#include <wx/app.h>
#include <wx/dirctrl.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "BusyCode.h"
#include "CSampleMemoryAllocator.h"
#include "CacheEntries.h"
#include "ContextMenus.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "LoopPlayer.h"
#include "MainFrame.h"
#include "PCDirUtils.h"
#include "ProTreeUtils.h"
#include "PromptProvider.h"
#include "USBEraseAllProgramsThread.h"
#include "USBEraseProgramThread.h"
#include "USBEraseSampleThread.h"
#include "USBGetProgramAtomThread.h"
#include "USBHandler.h"
#include "USBProtectProgramThread.h"
#include "USBSetSampleInfoThread.h"
#include "ZantWAV.h"
#include "wxDirTraverserAll.h"

namespace {

constexpr int ALL_LOOPS = 63;

}  // namespace

// An invalid cursor gives an empty Place. A playlist item fills only the link, a program adds its
// number, and a loop also adds its index.
ContextMenuCommands::Place ContextMenuCommands::PlaceOf(const ProTreeUtils& cursor)
{
    Place place;
    if (!cursor.IsOk()) {
        return place;
    }
    place.link = cursor.GetPlaylistLink();
    if (cursor.IsProgramFile() || cursor.IsSampleInfo()) {
        place.program = cursor.GetProgramNumber();
    }
    if (cursor.IsSampleInfo()) {
        place.loop = cursor.GetSampleIndex();
    }
    return place;
}

ProTreeUtils ContextMenuCommands::Find(wxTreeCtrl* tree, const Place& place)
{
    ProTreeUtils cursor(tree);
    // An empty link stands for no item, so the cursor is set to an empty item id.
    if (place.link.empty()) {
        cursor.Init(wxTreeItemId());
    } else if (place.program < 0) {
        cursor.Init(place.link);
    } else if (place.loop < 0) {
        cursor.Init(place.link, place.program);
    } else {
        cursor.Init(place.link, place.program, place.loop);
    }
    return cursor;
}

wxTreeCtrl* ContextMenuCommands::ActiveTree() const
{
    return c.m_flashTreeActive ? c.m_proBrowser : c.m_pcArranger;
}

bool ContextMenuCommands::OnUnit() const
{
    return c.m_flashTreeActive;
}

void ContextMenuCommands::SayFileError(const wxString& title, const wxString& what)
{
    wxString text = what;
    const wxString reason = wxString::FromUTF8(ZantWAVGetLastError());
    if (!reason.empty()) {
        // The library's reason, when it gives one, goes on its own line under the message.
        text << wxT("\n") << reason;
    }
    c.Say(title, text);
}

void ContextMenuCommands::QueueImport(const CProgramFile& program, int mask, int playLoop)
{
    CacheEntries cache(c.m_tempPaths);
    wxArrayString wavs;
    // The job fills the unit cache's paths. The mask picks loops by bit, bit n for loop n, as
    // ImportLoop's 1 << index shows.
    cache.WAVPaths(program, ProTreeUtils::UNIT_PLAYLIST, wavs);
    const wxString xml = cache.Program(program).GetXMLPath();
    c.SetBusy(BUSY_IMPORT);
    c.m_usbHandler->Add(new USBGetProgramAtomThread(program, xml, wavs, false, mask, playLoop));
}

// The programs are noted before the question; each is looked up again
// before its job is queued, as the safe yield may bring a new program list.
void ContextMenuCommands::ImportAll()
{
    ProTreeUtils playlist(c.m_proBrowser);
    playlist.Init();
    if (!playlist.IsPlaylistLink()) {
        return;
    }
    std::vector<int> numbers;
    wxTreeItemIdValue cookie;
    // Only the program numbers are kept, since tree items may be gone once the dialog closes.
    for (wxTreeItemId item = c.m_proBrowser->GetFirstChild(playlist.GetId(), cookie); item.IsOk();
         item = c.m_proBrowser->GetNextChild(playlist.GetId(), cookie)) {
        numbers.push_back(ProTreeUtils(c.m_proBrowser).Init(item).GetProgramNumber());
    }
    const int count = int(numbers.size());
    if (count != 0 &&
        !c.Confirm(
            _("Confirm Import All Programs"), wxNO_DEFAULT,
            wxString::Format(_("This will import all %d saved programs\nIt may take several minutes\nAre you sure?"),
                             count))) {
        return;
    }
    CacheEntries cache(c.m_tempPaths);
    for (int number : numbers) {
        ProTreeUtils program(c.m_proBrowser);
        program.Init(number);
        if (!program.IsProgramFile()) {
            continue;
        }
        const CProgramFile copy = *program.GetProgramFile();
        // Programs already in the unit cache are skipped, so running Import All again fetches only
        // the rest.
        if (cache.Program(copy).XMLFileExists()) {
            continue;
        }
        QueueImport(copy, ALL_LOOPS, -1);
        // Yielding between jobs keeps the window responsive during a long queue; this is why each
        // program is looked up again.
        wxSafeYield(nullptr, true);
    }
}

void ContextMenuCommands::DeletePlaylist()
{
    ProTreeUtils playlist(ActiveTree());
    playlist.Init();
    if (!playlist.IsPlaylistLink()) {
        return;
    }
    const Place place = PlaceOf(playlist);
    const int count = playlist.GetProgramCount();
    // On the unit, one job erases every program. On the PC, the folder is removed first, and the
    // item goes only once that has worked.
    if (OnUnit()) {
        if (count != 0 &&
            !c.Confirm(_("Confirm Erase All Programs"), wxNO_DEFAULT,
                       wxString::Format(_("This will erase all %d saved programs\nAre you sure?"), count))) {
            return;
        }
        c.SetBusy(BUSY_ERASE);
        c.m_usbHandler->Add(new USBEraseAllProgramsThread);
        return;
    }
    if (count != 0 && !c.Confirm(_("Confirm Erase Playlist"), wxNO_DEFAULT,
                                 _("This will delete the entire playlist\nAre you sure?"))) {
        return;
    }
    // DeleteAll empties the folder and Rmdir then removes it. If either fails, the item stays in
    // the tree.
    if (!wxDirTraverserAll::DeleteAll(place.link) || !wxFileName::Rmdir(place.link)) {
        c.Say(_("Delete"), wxString::Format(_("Could not delete the playlist folder\n%s"), place.link));
        return;
    }
    // The playlist is looked up again, since the arranger may have changed while the dialog was
    // open.
    ProTreeUtils gone = Find(c.m_pcArranger, place);
    if (gone.IsPlaylistLink()) {
        c.m_pcArranger->Delete(gone.GetId());
    }
}

void ContextMenuCommands::RenameItem()
{
    ProTreeUtils item(ActiveTree());
    item.Init();
    if (item.IsOk()) {
        item.GetTreeCtrl()->EditLabel(item.GetId());
    }
}

void ContextMenuCommands::ImportProgram()
{
    ProTreeUtils program(c.m_proBrowser);
    program.Init();
    if (program.IsProgramFile()) {
        QueueImport(CProgramFile(*program.GetProgramFile()), ALL_LOOPS, -1);
    }
}

void ContextMenuCommands::ImportLoop()
{
    ProTreeUtils loop(c.m_proBrowser);
    loop.Init();
    if (loop.IsSampleInfo()) {
        const int index = loop.GetSampleIndex();
        QueueImport(CProgramFile(*loop.GetProgramFile()), 1 << index, index);
    }
}

void ContextMenuCommands::ProtectProgram(wxCommandEvent& event)
{
    ProTreeUtils program(c.m_proBrowser);
    program.Init();
    if (program.IsProgramFile()) {
        c.m_usbHandler->Add(new USBProtectProgramThread(program.GetProgramNumber(), event.IsChecked()));
    }
}

bool ContextMenuCommands::WriteProgramFile(CProgramFile& program, const wxString& link, const wxString& replacedPath)
{
    // The file name comes from the program number, so a renumbered program is written under its
    // new name.
    const wxString path = ProTreeUtils::ProgramXMLPath(link, program.m_nProgramNumber);
    if (!ZantWAVSaveProgramXML(program, path.fn_str())) {
        SayFileError(_("Save"), wxString::Format(_("Could not write %s"), path));
        return false;
    }
    // Another file held this number; the playlist keeps one program per
    // number.
    if (!replacedPath.empty() && replacedPath != path) {
        wxRemoveFile(replacedPath);
    }
    return true;
}

void ContextMenuCommands::ShowWrittenProgram(const wxString& link, int number)
{
    const wxString path = ProTreeUtils::ProgramXMLPath(link, number);
    CProgramFile records;
    // The item is built from the file as it now stands on disk, and a file that cannot be read
    // adds no item.
    if (!ZantWAVLoadProgramRecordsXML(path.fn_str(), records)) {
        return;
    }
    ProTreeUtils playlist(c.m_pcArranger);
    playlist.Init(link);
    if (!playlist.IsPlaylistLink()) {
        return;
    }
    playlist.AddProgram(records, nullptr, path);
    ProTreeUtils(c.m_pcArranger).Init(link, number).Select();
}

void ContextMenuCommands::CopyProgram(bool renumber)
{
    ProTreeUtils source(c.m_pcArranger);
    source.Init();
    if (!source.IsProgramFile()) {
        return;
    }
    const Place from = PlaceOf(source);
    const wxString sourcePath = source.GetProgramXMLPath();
    const long answer =
        PromptProvider::Get().GetNumber(wxEmptyString, renumber ? _("New program number:") : _("Program number:"),
                                        _("Change Program Number"), from.program + 1, 1, 99, c.m_frame);
    const int m = int(answer) - 1;
    if (m == from.program || m < 0) {
        return;
    }
    Place to = from;
    to.program = m;
    ProTreeUtils target = Find(c.m_pcArranger, to);
    // When a program already holds the target number, its path is passed on, so WriteProgramFile
    // removes it if the new file lands under another name.
    const bool replace = target.IsProgramFile();
    const wxString replacedPath = replace ? target.GetProgramXMLPath() : wxString();
    if (replace &&
        !c.Confirm(_("Confirm Replace Program"), 0, wxString::Format(_("OK to overwrite Program %d?"), m + 1))) {
        return;
    }

    CProgramFile local;
    // The whole program is read from its own file, samples included. FreeSampleData releases them
    // whether or not the write succeeds.
    if (!ZantWAVLoadProgramXML(sourcePath.fn_str(), local)) {
        SayFileError(renumber ? _("Renumber") : _("Duplicate"), wxString::Format(_("Could not read %s"), sourcePath));
        return;
    }
    local.SetProgramNumber(m);
    const bool written = WriteProgramFile(local, from.link, replacedPath);
    CSampleMemoryAllocator::FreeSampleData(local);
    if (!written) {
        return;
    }
    CacheEntries cache(c.m_tempPaths);
    if (replace) {
        // Without this, the replaced program's cached WAVs would play for the new one.
        cache.DeleteWAVs(m, from.link);
    }
    ShowWrittenProgram(from.link, m);
    // Duplicate stops here. Renumber goes on to remove the old file, its cached WAVs and its item,
    // then selects the program under its new number.
    if (!renumber) {
        return;
    }
    if (!wxRemoveFile(sourcePath)) {
        c.Say(_("Renumber"), wxString::Format(_("Could not remove %s"), sourcePath));
        return;
    }
    cache.DeleteWAVs(from.program, from.link);
    ProTreeUtils old = Find(c.m_pcArranger, from);
    if (old.IsProgramFile()) {
        c.m_pcArranger->Delete(old.GetId());
    }
    ProTreeUtils(c.m_pcArranger).Init(from.link, m).Select();
}

bool ContextMenuCommands::RemoveProgramFiles(const Place& place)
{
    // The item is found again from the Place, and nothing is removed once it is no longer a
    // program.
    ProTreeUtils program = Find(c.m_pcArranger, place);
    if (!program.IsProgramFile()) {
        return false;
    }
    const wxString path = program.GetProgramXMLPath();
    if (!wxRemoveFile(path)) {
        c.Say(_("Delete"), wxString::Format(_("Could not remove %s"), path));
        return false;
    }
    const wxString wavDir = program.GetProgramWAVDir();
    // The loop folder is removed only once it is empty. If emptying fails, the folder stays, but
    // the item and the cached loops still go.
    if (wxDirTraverserAll::DeleteAll(wavDir)) {
        wxFileName::Rmdir(wavDir);
    }
    c.m_pcArranger->Delete(program.GetId());
    ProTreeUtils playlist(c.m_pcArranger);
    playlist.Init(place.link);
    if (playlist.IsOk()) {
        c.m_pcArranger->Expand(playlist.GetId());
    }
    CacheEntries(c.m_tempPaths).DeleteWAVs(place.program, place.link);
    return true;
}

void ContextMenuCommands::DeleteProgram()
{
    ProTreeUtils program(ActiveTree());
    program.Init();
    if (!program.IsProgramFile()) {
        return;
    }
    const Place place = PlaceOf(program);
    // The tree is fixed before the dialog, so the command acts where it was chosen even if the
    // active tree changes meanwhile.
    const bool onUnit = OnUnit();
    if (!c.Confirm(_("Confirm Erase Program"), 0, wxString::Format(_("OK to delete Program %d?"), place.program + 1))) {
        return;
    }
    if (onUnit) {
        c.SetBusy(BUSY_ERASE);
        c.m_usbHandler->Add(new USBEraseProgramThread(place.program));
        return;
    }
    RemoveProgramFiles(place);
}

// The record is changed in a copy: on the unit the item changes when the
// unit has taken it, in a program file once the file has.
void ContextMenuCommands::ChangeLoop(wxCommandEvent& event)
{
    ProTreeUtils loop(ActiveTree());
    loop.Init();
    if (!loop.IsSampleInfo()) {
        return;
    }
    CSampleInfo info(*loop.GetSampleInfo());
    const int id = event.GetId();
    if (id == ID_SAMPLEMENUAUTOPLAY) {
        info.SetAutoPlay(event.IsChecked());
    } else if (id >= ID_SAMPLEMENULOOPMODECYCLIC && id <= ID_SAMPLEMENULOOPMODEONESHOT) {
        info.SetMode(ContextMenus::LoopMode(id));
    } else if (id >= ID_SAMPLEMENUVOLUMEPLUS6 && id <= ID_SAMPLEMENUVOLUMEMINUS15) {
        info.m_wVolume = uint16_t(ContextMenus::VolumeStep(id));
    } else {
        return;
    }
    if (OnUnit()) {
        c.m_usbHandler->Add(new USBSetSampleInfoThread(info));
        return;
    }
    const wxString path = loop.GetProgramXMLPath();
    // The file is written first, and the item takes the new settings only once that has succeeded.
    if (!ZantWAVUpdateProgramXML(path.fn_str(), info)) {
        SayFileError(_("Loop settings"), wxString::Format(_("Could not write %s"), path));
        return;
    }
    loop.SetSampleInfo(info);
}

void ContextMenuCommands::DeleteLoop()
{
    ProTreeUtils loop(ActiveTree());
    loop.Init();
    if (!loop.IsSampleInfo()) {
        return;
    }
    const Place place = PlaceOf(loop);
    const bool onUnit = OnUnit();
    if (!c.Confirm(
            _("Confirm Erase Sample"), 0,
            wxString::Format(_("OK to delete Program %d Loop %c?"), place.program + 1, char('A' + place.loop)))) {
        return;
    }
    if (onUnit) {
        c.SetBusy(BUSY_ERASE);
        c.m_usbHandler->Add(new USBEraseSampleThread(place.program, place.loop));
        return;
    }
    // The loop is found again in the arranger, since the dialog may have let the tree change.
    loop = Find(c.m_pcArranger, place);
    if (!loop.IsSampleInfo()) {
        return;
    }
    const wxString programPath = loop.GetProgramXMLPath();
    const wxString wavPath = loop.GetSampleWAVPath();
    // The loop is erased from the program file first; its WAV and its cached WAV are removed only
    // after that write succeeds.
    if (!ZantWAVEraseSampleXML(programPath.fn_str(), place.loop)) {
        SayFileError(_("Delete"), wxString::Format(_("Could not write %s"), programPath));
        return;
    }
    if (!wavPath.empty()) {
        wxRemoveFile(wavPath);
    }
    TempPath& cached = CacheEntries(c.m_tempPaths).Loop(place.program, place.loop, place.link);
    if (cached.WAVFileExists()) {
        wxRemoveFile(cached.GetWAVPath());
    }
    loop.GetProgramFile()->EraseSample(place.loop);
    // Emptiness is read before the loop's item is deleted. A program left with no loops loses its
    // file, its folder and its item as well.
    const bool empty = loop.IsProgramEmpty();
    c.m_pcArranger->Delete(loop.GetId());
    if (empty) {
        Place program = place;
        program.loop = -1;
        RemoveProgramFiles(program);
    }
}

void ContextMenuCommands::DeleteFile()
{
    PCDirUtils item(c.m_pcBrowser);
    item.Init();
    if (!item.IsOk()) {
        return;
    }
    if (item.IsDir()) {
        c.Say(_("Delete"), wxT("Directory delete not yet implemented"));
        return;
    }
    const wxString path = item.GetPath();
    if (!c.Confirm(_("Confirm Delete File"), 0, wxString::Format(_("OK to delete \"%s\"?"), path))) {
        return;
    }
    c.m_sound->Stop();
    // After the dialog, the selection is read again, and the file is deleted only if the selection
    // still names the confirmed path.
    PCDirUtils again(c.m_pcBrowser);
    again.Init();
    if (again.IsOk() && again.GetPath() == path) {
        again.Delete();
    }
}

void ContextMenuCommands::RenameFile()
{
    PCDirUtils item(c.m_pcBrowser);
    item.Init();
    if (item.IsOk()) {
        item.GetTreeCtrl()->EditLabel(item.GetId());
    }
}
