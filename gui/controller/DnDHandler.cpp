/*
 * Routes the drag events of the flash playlist, the file browser's inner tree, the arranger and
 * the program grid. Begin-drags go to a DragSources built for each event, run through the
 * handler's one DragRunner. End-drags go to the matching drop class, also built per event, except
 * grid drops, which are handled here by loading a WAV into a loop row. Every handler does nothing
 * while the controller is null. GetDragFile turns an event's string into a folder or file name,
 * and the drop classes rely on that split.
 */
#include "DnDHandler.h"

#include <wx/dirctrl.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include "ArrangerDrops.h"
#include "BrowserDrops.h"
#include "CProgramFile.h"
#include "DragRunner.h"
#include "DragSources.h"
#include "FlashPlaylistDrops.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "GridEndDragEvent.h"
#include "ProgramGridTable.h"
#include "ZantWAV.h"

namespace {

// This is compared as a whole. IsUnit is therefore true both for the unit's playlist and for any
// file name whose folder part equals it.
const char UNIT_LINK[] = "Vortel Pro";
// The directory control's inner tree carries this identifier, and DirDropTarget's events take the
// tree's identifier, so they land on this table entry.
const int ID_PCBROWSER_TREE = wxID_TREECTRL;

bool IsUnit(const wxFileName& path)
{
    return path.GetPath(wxPATH_GET_VOLUME) == UNIT_LINK;
}

}  // namespace

wxIMPLEMENT_CLASS(DnDHandler, wxEvtHandler);

// clang-format off
wxBEGIN_EVENT_TABLE(DnDHandler, wxEvtHandler)
    EVT_TREE_BEGIN_DRAG(ID_PROBROWSER, DnDHandler::OnPROBROWSERBeginDrag)
    EVT_TREE_BEGIN_DRAG(ID_PCBROWSER_TREE, DnDHandler::OnPCBROWSERBeginDrag)
    EVT_TREE_BEGIN_DRAG(ID_PCARRANGER, DnDHandler::OnPCARRANGERBeginDrag)
    EVT_TREE_END_DRAG(ID_PROBROWSER, DnDHandler::OnPROBROWSEREndDrag)
    EVT_TREE_END_DRAG(ID_PCBROWSER_TREE, DnDHandler::OnPCBROWSEREndDrag)
    EVT_TREE_END_DRAG(ID_PCARRANGER, DnDHandler::OnPCARRANGEREndDrag)
    EVT_COMMAND_GRID_END_DRAG(ID_PROGRAMGRID, DnDHandler::OnPROGRAMGRIDEndDrag)
wxEND_EVENT_TABLE()
    // clang-format on

    DnDHandler::DnDHandler(GUIController* controller)
    : m_controller(controller), m_dragRunner(std::make_unique<DragRunner>())
{}

DnDHandler::~DnDHandler() = default;

void DnDHandler::SetDragRunner(std::unique_ptr<DragRunner> runner)
{
    // A null runner is ignored, so m_dragRunner is never null when the begin-drag handlers
    // dereference it.
    if (runner) {
        m_dragRunner = std::move(runner);
    }
}

void DnDHandler::OnPROBROWSERBeginDrag(wxTreeEvent& event)
{
    if (m_controller != nullptr) {
        DragSources(*this, *m_dragRunner).FromFlashPlaylist(event);
    }
}

void DnDHandler::OnPCBROWSERBeginDrag(wxTreeEvent& event)
{
    if (m_controller != nullptr) {
        DragSources(*this, *m_dragRunner).FromFileBrowser(event);
    }
}

void DnDHandler::OnPCARRANGERBeginDrag(wxTreeEvent& event)
{
    if (m_controller != nullptr) {
        DragSources(*this, *m_dragRunner).FromArranger(event);
    }
}

void DnDHandler::OnPCARRANGEREndDrag(wxTreeEvent& event)
{
    if (m_controller != nullptr) {
        ArrangerDrops(*m_controller, *this).OnEndDrag(event);
    }
}

void DnDHandler::OnPCBROWSEREndDrag(wxTreeEvent& event)
{
    if (m_controller != nullptr) {
        BrowserDrops(*m_controller).OnEndDrag(event);
    }
}

void DnDHandler::OnPROBROWSEREndDrag(wxTreeEvent& event)
{
    if (m_controller != nullptr) {
        FlashPlaylistDrops(*m_controller, *this).OnEndDrag(event);
    }
}

void DnDHandler::OnPROGRAMGRIDEndDrag(wxGridEvent& event)
{
    if (m_controller == nullptr) {
        return;
    }
    // The unit is refused first, then the held check runs, so a SAVE job's samples are never
    // replaced by any drop.
    const wxFileName path = GetDragFile(event);
    if (IsUnit(path)) {
        return;
    }
    // The drag does not pass the controller's busy filter, but a SAVE job
    // shares the composer's sample block: nothing may replace it meanwhile.
    if (m_controller->IsProgramHeldByJob()) {
        m_controller->RefuseWhileHeld();
        return;
    }
    // The comparison ignores case, so "VTP" also counts as a program file.
    if (path.GetExt().IsSameAs("vtp", false)) {
        m_controller->DoLOADBUTTONClick();
        return;
    }
    if (!path.FileExists()) {
        return;
    }
    const int row = event.GetRow();
    // A drop that misses every row gives a negative row.
    if (row < 0 || row >= CProgramFile::NUM_LOOPS) {
        return;
    }
    LoadLoop(row, path);
}

void DnDHandler::LoadLoop(int row, const wxFileName& path)
{
    // On a failed load the status bar shows the library's reason and the grid and sample flags
    // stay as they were. On success the name column takes the file's base name, so "/x/kick.wav"
    // shows "kick"; the WAV path is stored, the loop is marked filled and the grid and status are
    // refreshed.
    CProgramFile* program = m_controller->GetProgram();
    if (program == nullptr) {
        return;
    }
    if (!ZantWAVLoadSampleWAV(path.GetFullPath().fn_str(), program->GetSampleFile(row))) {
        ShowError();
        return;
    }
    ProgramGridTable& table = *m_controller->m_gridTable;
    table.SetValue(row, ProgramGridTable::COL_LOOP_NAME, path.GetName());
    table.SetWAVPath(row, path.GetFullPath());
    program->SetSampleEmpty(row, false);
    if (m_controller->m_programGrid != nullptr) {
        m_controller->m_programGrid->ForceRefresh();
    }
    m_controller->UpdateStatus();
}

wxFileName DnDHandler::GetDragFile(const wxCommandEvent& event)
{
    const wxString path = event.GetString();
    wxFileName name;
    // An existing folder or the unit's link becomes a folder name with empty name and extension.
    // FlashPlaylistDrops reads that shape as a playlist folder drop. A path that does not exist is
    // always taken as a file.
    if (wxDirExists(path) || path == UNIT_LINK) {
        name.AssignDir(path);
    } else {
        name.Assign(path);
    }
    return name;
}

void DnDHandler::ShowError()
{
    // The field is cleared first so an older message does not stay when the library reports
    // nothing.
    SetErrorField(wxEmptyString);
    const wxString text = wxString::FromAscii(ZantWAVGetLastError());
    if (!text.empty()) {
        SetErrorField(text);
    }
}

void DnDHandler::SetErrorField(const wxString& text)
{
    // Field 2 of the status bar; nothing is written without a controller or a status bar.
    if (m_controller != nullptr && m_controller->m_statusBar != nullptr) {
        m_controller->m_statusBar->SetStatusText(text, 2);
    }
}
