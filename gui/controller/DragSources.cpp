#include "DragSources.h"

#include <wx/dirctrl.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/treectrl.h>

#include "CProgramFile.h"
#include "CSampleMemoryAllocator.h"
#include "DnDHandler.h"
#include "DragRunner.h"
#include "GUIController.h"
#include "PCDirUtils.h"
#include "ProTreeUtils.h"
#include "SafeFileName.h"
#include "TempPath.h"
#include "UnitDragMarker.h"
#include "VTProUtils.h"
#include "ZantWAV.h"

namespace {

// Holds the controller's loop mask for the life of one WAV drag: the loops
// the file fits show as such while it is dragged, and the mask is 0 again
// whether the drag was dropped, cancelled or left by an exception.
class LoopMaskDuringDrag {
public:
    LoopMaskDuringDrag(GUIController& c, const wxString& path) : m_c(c) { m_c.ShowBPMInfo(path, &m_c.m_loopMask); }
    ~LoopMaskDuringDrag() { m_c.m_loopMask = 0; }
    LoopMaskDuringDrag(const LoopMaskDuringDrag&) = delete;
    LoopMaskDuringDrag& operator=(const LoopMaskDuringDrag&) = delete;

private:
    GUIController& m_c;
};

// A copy made for a drag, in the folder of the file it copies, named by
// name (already a safe base name) with the file's extension.
wxString Beside(const wxString& file, const wxString& name)
{
    wxFileName copy(file);
    copy.SetName(name);
    return copy.GetFullPath();
}

}  // namespace

DragSources::DragSources(DnDHandler& handler, DragRunner& runner)
    : m_handler(handler), m_c(*handler.GetController()), m_runner(runner)
{}

void DragSources::FromFlashPlaylist(wxTreeEvent& event)
{
    ProTreeUtils item(m_c.m_proBrowser);
    item.Init(event.GetItem());
    if (item.IsPlaylistLink()) {
        item.Select();
        // Never the bare link: a relative path does not survive the
        // platform's file list.
        m_runner.Run(*m_c.m_proBrowser, UnitDragMarker::GetPath());
    } else if (item.IsProgramFile()) {
        item.Select();
        const wxString cached = m_c.GetTempPathW(item.GetProgramFile()).GetXMLPath();
        const wxString copy = Beside(cached, VTProUtils::ProgramNumber2String(item.GetProgramNumber()));
        // Not cached: the path of a file that does not exist travels, and
        // the drop fetches the program from the unit.
        CopyForDrag(cached, copy);
        m_runner.Run(*m_c.m_proBrowser, copy);
    } else if (item.IsSampleInfo()) {
        item.Select();
        TempPath& cached = m_c.GetTempPathW(item.GetSampleInfo(), ProTreeUtils::UNIT_PLAYLIST);
        if (!cached.WAVFileExists()) {
            return;
        }
        const wxString wav = cached.GetWAVPath();
        const wxString name = SafeFileName::BaseName(VTProUtils::LoopName2String(item.GetSampleInfo()->m_szLoopName));
        const wxString copy = Beside(wav, name);
        LoopMaskDuringDrag mask(m_c, wav);
        CopyForDrag(wav, copy);
        m_runner.Run(*m_c.m_proBrowser, copy);
    }
}

void DragSources::FromFileBrowser(wxTreeEvent& event)
{
    PCDirUtils item(m_c.m_pcBrowser);
    item.Init(event.GetItem());
    if (!item.IsOk() || item.IsDir()) {
        return;
    }
    item.Select();
    if (!item.IsWAV()) {
        return;
    }
    LoopMaskDuringDrag mask(m_c, item.GetPath());
    m_runner.Run(*item.GetTreeCtrl(), item.GetPath());
}

void DragSources::FromArranger(wxTreeEvent& event)
{
    ProTreeUtils item(m_c.m_pcArranger);
    item.Init(event.GetItem());
    if (item.IsPlaylistLink()) {
        item.Select();
        m_runner.Run(*m_c.m_pcArranger, item.GetPlaylistLink());
    } else if (item.IsProgramFile()) {
        item.Select();
        m_runner.Run(*m_c.m_pcArranger, item.GetProgramXMLPath());
    } else if (item.IsSampleInfo()) {
        item.Select();
        const wxString wav = m_c.GetTempPathW(item.GetSampleInfo(), item.GetPlaylistLink()).GetWAVPath();
        if (!wxFileExists(wav)) {
            CProgramFile program;
            if (!ZantWAVLoadProgramXML(item.GetProgramXMLPath().fn_str(), program)) {
                m_handler.ShowError();
                return;
            }
            ZantWAVSaveSampleWAV(program.GetSampleFile(item.GetSampleIndex()), wav.fn_str());
            CSampleMemoryAllocator::FreeSampleData(program);
        }
        LoopMaskDuringDrag mask(m_c, wav);
        {
            wxLogNull quiet;
            wxFileName::Mkdir(item.GetProgramWAVDir(), 0777);
        }
        // Named by the one rule for loop files, so no loop name leads out of
        // the program's loop folder.
        const wxString copy = item.GetSampleWAVPath();
        CopyForDrag(wav, copy);
        m_runner.Run(*m_c.m_pcArranger, copy);
    }
}

void DragSources::CopyForDrag(const wxString& from, const wxString& to)
{
    // Failures are not the user's business here; the drop finds out.
    wxLogNull quiet;
    // Copying overwrites through a link, which would write wherever the
    // link points.
    if (wxFileName::Exists(to, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW)) {
        wxRemoveFile(to);
    }
    wxCopyFile(from, to, true);
}
