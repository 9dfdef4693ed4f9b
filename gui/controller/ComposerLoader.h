#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class CProgramFile;
class CSampleInfo;
class GUIController;
class ProTreeUtils;
class TempPath;

// LOAD: brings a program of the unit (through the temporary cache, reading
// it from the unit on a miss) or of a PC playlist into the composer; the
// cache paths of unit programs and loops; and the sample player's side of
// the composer (a pad or a grid row plays its loop). GUI thread only.
class ComposerLoader {
public:
    explicit ComposerLoader(GUIController& controller);

    void OnLoad();
    // Loads unit program number from the cache into the composer, whatever
    // has the focus by now; false when the cache does not hold it.
    bool LoadCachedUnitProgram(int number);
    // Gives unit program number, just read from the unit and written to the
    // cache, to the composer, which takes over its sample block (the
    // program's data pointers are cleared); false, the block left with the
    // program, when the cache does not hold its file.
    bool LoadFetchedUnitProgram(int number, CProgramFile& program);

    TempPath& GetTempPath(int program, int loop, const wxString& source);
    void GetTempPaths(wxArrayString& paths, int program, const wxString& source);
    void DeleteTempWAVs(int program, const wxString& source);

    void Play(const wxString& path);
    void OnLoopPad(int padId);
    void OnGridRowSelected(int row);

private:
    void LoadFromUnit();
    void LoadFromPlaylist();
    // The focused tree's selected program or, without one, the first one.
    CProgramFile* ChosenProgram(ProTreeUtils& cursor);
    // Reads a program file; on failure the status bar says why.
    bool ReadProgramFile(const wxString& path, CProgramFile& program);
    void ShowProgram(CProgramFile& program);
    // The composer shows unit program number, taken from the cache's files.
    void ShowUnitProgram(int number, CProgramFile& program);

    GUIController& m_c;
    // The WAV file last given to the player.
    wxString m_wav;
};
