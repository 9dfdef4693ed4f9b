/*
 * Loads a program into the composer, either from the unit or from a PC playlist, and drives the
 * loop player. OnLoad picks the source from the mode and the focused tree. For the unit, a cached
 * XML file is shown at once; on a miss, a USB job is queued to fill the cache's XML and WAV paths,
 * and LoadFetchedUnitProgram shows the result. For a playlist, the program file is read and its
 * loops are exported as WAVs into the cache under the playlist's link. Every cache lookup goes
 * through CacheEntries over the controller's temp paths. A loop pad or a grid row plays that
 * loop's WAV through Play.
 */
#include "ComposerLoader.h"

#include <memory>

#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/spinbutt.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include "BusyCode.h"
#include "CacheEntries.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "LoopPlayer.h"
#include "ProTreeUtils.h"
#include "ProgramGridTable.h"
#include "TempPath.h"
#include "USBGetProgramAtomThread.h"
#include "USBHandler.h"
#include "VTProUtils.h"
#include "ZantWAV.h"

namespace {

// Loop mask with the six low bits set, one bit per loop, so every loop is fetched or exported.
constexpr int ALL_LOOPS = 63;
const int PAD_IDS[6] = {ID_LOOPPADA, ID_LOOPPADB, ID_LOOPPADC, ID_LOOPPADD, ID_LOOPPADE, ID_LOOPPADF};

}  // namespace

ComposerLoader::ComposerLoader(GUIController& controller) : m_c(controller) {}

TempPath& ComposerLoader::GetTempPath(int program, int loop, const wxString& source)
{
    CacheEntries entries(m_c.m_tempPaths);
    // A negative loop asks for the program's own entry, which holds its XML; any other value asks
    // for that loop's entry, which holds its WAV.
    return loop < 0 ? entries.Program(program, source) : entries.Loop(program, loop, source);
}

void ComposerLoader::GetTempPaths(wxArrayString& paths, int program, const wxString& source)
{
    // WAVPaths reads only the program number, so a blank program that carries the number is
    // enough.
    CProgramFile numbered;
    numbered.m_nProgramNumber = program;
    CacheEntries(m_c.m_tempPaths).WAVPaths(numbered, source, paths);
}

void ComposerLoader::DeleteTempWAVs(int program, const wxString& source)
{
    CacheEntries(m_c.m_tempPaths).DeleteWAVs(program, source);
}

void ComposerLoader::OnLoad()
{
    // The job works on its own copy, but the screen would no longer show
    // what is being saved.
    if (m_c.IsProgramHeldByJob()) {
        m_c.RefuseWhileHeld();
        return;
    }
    // In save or custom-group editing, LOAD acts as Cancel. Otherwise the focused tree picks the
    // source, and any other focus loads nothing.
    if (m_c.IsPrimeSaveMode() || m_c.IsEditCustomGroupMode()) {
        m_c.Cancel();
    } else if (m_c.IsStandbyMode() && m_c.m_focusId == ID_PROBROWSER) {
        LoadFromUnit();
    } else if (m_c.IsStandbyMode() && m_c.m_focusId == ID_PCARRANGER) {
        LoadFromPlaylist();
    }
    m_c.UpdateStatus();
}

CProgramFile* ComposerLoader::ChosenProgram(ProTreeUtils& cursor)
{
    cursor.Init();
    // With no program selected, the tree's first program or playlist is used instead.
    // m_loadedProgram is -1 when neither gives a valid number.
    m_c.m_loadedProgram = cursor.IsOk() ? cursor.GetProgramNumber() : -1;
    if (m_c.m_loadedProgram < 0) {
        cursor.InitFirstProgramOrPlaylist();
        m_c.m_loadedProgram = cursor.IsOk() ? cursor.GetProgramNumber() : -1;
    }
    return cursor.IsOk() ? cursor.GetProgramFile() : nullptr;
}

void ComposerLoader::LoadFromUnit()
{
    ProTreeUtils cursor(m_c.m_proBrowser);
    CProgramFile* program = ChosenProgram(cursor);
    if (program == nullptr) {
        return;
    }
    const int number = program->m_nProgramNumber;
    // A cache hit counts as handled even if its file fails to read. Only a miss goes to the unit.
    if (LoadCachedUnitProgram(number)) {
        return;
    }
    m_c.SetBusy(BUSY_LOAD);
    wxArrayString wavs;
    GetTempPaths(wavs, number, ProTreeUtils::UNIT_PLAYLIST);
    const wxString xml = GetTempPath(number, -1, ProTreeUtils::UNIT_PLAYLIST).GetXMLPath();
    // The job gets the XML path and six WAV paths to fill, all loops in the mask, and the cursor's
    // loop index.
    m_c.m_usbHandler->Add(new USBGetProgramAtomThread(*program, xml, wavs, true, ALL_LOOPS, cursor.GetSampleIndex()));
}

bool ComposerLoader::LoadCachedUnitProgram(int number)
{
    TempPath& cached = GetTempPath(number, -1, ProTreeUtils::UNIT_PLAYLIST);
    if (!cached.XMLFileExists()) {
        return false;
    }
    CProgramFile program;
    if (ReadProgramFile(cached.GetXMLPath(), program)) {
        ShowUnitProgram(number, program);
    }
    return true;
}

// The program in memory is what its cached file holds: reading 24 MB back
// would only stall the window.
bool ComposerLoader::LoadFetchedUnitProgram(int number, CProgramFile& program)
{
    if (!GetTempPath(number, -1, ProTreeUtils::UNIT_PLAYLIST).XMLFileExists()) {
        return false;
    }
    ShowUnitProgram(number, program);
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        program.GetSampleFile(n).SetDataStartAddress(nullptr);
    }
    return true;
}

void ComposerLoader::ShowUnitProgram(int number, CProgramFile& program)
{
    m_c.m_loadedProgram = number;
    ShowProgram(program);
    // Each grid row takes the cached WAV path of its loop under the unit source.
    for (int i = 0; i < 6; ++i) {
        m_c.m_gridTable->SetWAVPath(i, GetTempPath(number, i, ProTreeUtils::UNIT_PLAYLIST).GetWAVPath());
    }
    // Protection is looked up only for numbers 0 to 98; any other number leaves the tool
    // unchecked.
    m_c.ToggleTool(ID_TOOLPROTECT, number >= 0 && number < 99 && m_c.m_protected[number]);
    m_c.UpdateStatus();
}

void ComposerLoader::LoadFromPlaylist()
{
    ProTreeUtils cursor(m_c.m_pcArranger);
    if (ChosenProgram(cursor) == nullptr) {
        return;
    }
    CProgramFile program;
    if (!ReadProgramFile(cursor.GetProgramXMLPath(), program)) {
        return;
    }
    ShowProgram(program);
    wxArrayString wavs;
    // The number is read from the grid table after ShowProgram. The WAVs are keyed by the
    // playlist's link, so the same program number in two playlists gets separate files.
    GetTempPaths(wavs, m_c.m_gridTable->m_nProgramNumber, cursor.GetPlaylistLink());
    // Every loop's WAV is written from the grid table's samples to these paths before the rows are
    // pointed at them.
    VTProUtils::ExportSampleWAVs(*m_c.m_gridTable, wavs, ALL_LOOPS, false);
    for (int i = 0; i < 6; ++i) {
        m_c.m_gridTable->SetWAVPath(i, wavs[i]);
    }
    // A program of a PC playlist is never protected.
    m_c.ToggleTool(ID_TOOLPROTECT, false);
}

bool ComposerLoader::ReadProgramFile(const wxString& path, CProgramFile& program)
{
    if (ZantWAVLoadProgramXML(path.fn_str(), program)) {
        return true;
    }
    const wxString why = wxString::FromUTF8(ZantWAVGetLastError());
    // When the library gives no message, the status bar still names the file that failed.
    m_c.SetUSBStatusText(why.empty() ? wxString::Format(_("Cannot read %s"), path) : why);
    return false;
}

// The grid table takes over the program's sample block.
void ComposerLoader::ShowProgram(CProgramFile& program)
{
    m_c.SetProgram(&program);
    m_c.m_programNumberSpinner->SetValue(m_c.m_gridTable->m_nProgramNumber);
    m_c.UpdateLoopGroup(m_c.m_gridTable->m_nLoopGroup + 1, m_c.m_gridTable->GetCustomBeatQuarters());
}

// The player is never handed an empty name: there is nothing to load, and
// it would only stop what plays.
void ComposerLoader::Play(const wxString& path)
{
    if (path.empty()) {
        // An empty path replays the last WAV, which is forgotten once its file no longer exists.
        if (!m_wav.empty() && !wxFileExists(m_wav)) {
            m_wav.clear();
        }
    } else {
        m_wav = path;
    }
    wxToolBar* tools = m_c.m_toolBar;
    const bool playing = tools != nullptr && tools->GetToolState(ID_TOOLPLAY);
    // The WAV plays only while the play tool is down and the file exists, and the loop tool
    // decides whether it repeats. In every other case the player is stopped.
    if (playing && !m_wav.empty() && wxFileExists(m_wav)) {
        m_c.m_sound->Play(m_wav, tools->GetToolState(ID_TOOLLOOP));
        return;
    }
    m_c.m_sound->Stop();
}

void ComposerLoader::OnLoopPad(int padId)
{
    if (m_c.IsBusy()) {
        return;
    }
    // A pad's place in PAD_IDS is its grid row, so the third pad selects row 2. An unknown id does
    // nothing.
    for (int row = 0; row < 6; ++row) {
        if (PAD_IDS[row] == padId) {
            m_c.m_focusId = ID_PROGRAMGRID;
            m_c.m_programGrid->ClearSelection();
            m_c.m_programGrid->SelectRow(row);
            return;
        }
    }
}

void ComposerLoader::OnGridRowSelected(int row)
{
    if (row < 0 || row >= 6) {
        return;
    }
    wxString path = m_c.m_gridTable->GetWAVPath(row);
    // A row with no WAV path falls back to the unit cache's WAV for that loop, but only while the
    // unit browser still has that loop.
    if (path.empty()) {
        const int number = m_c.m_gridTable->m_nProgramNumber;
        ProTreeUtils loop(m_c.m_proBrowser);
        if (number >= 0 && loop.Init(number, row).IsOk()) {
            TempPath& cached = GetTempPath(number, row, ProTreeUtils::UNIT_PLAYLIST);
            if (cached.WAVFileExists()) {
                path = cached.GetWAVPath();
            }
        }
    }
    if (path.empty()) {
        m_c.m_sound->Stop();
    } else {
        Play(path);
    }
}
