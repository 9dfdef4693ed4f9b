/*
 * Looks up cache entries in the shared TempPaths map, keyed first by source and then by a TempPath
 * key built from a program, a loop, or a program number and loop index. Every lookup goes through
 * operator[], so an entry that is missing is made on first use and the lookup never fails.
 */
#include "CacheEntries.h"

#include <wx/filefn.h>

#include "CProgramFile.h"
#include "CSampleInfo.h"
#include "ProTreeUtils.h"

TempPath& CacheEntries::Program(const CProgramFile& program)
{
    return m_paths[wxString(ProTreeUtils::UNIT_PLAYLIST)][TempPath::Key(program)];
}

TempPath& CacheEntries::Program(int program, const wxString& source)
{
    return m_paths[source][TempPath::Key(program)];
}

TempPath& CacheEntries::Loop(const CSampleInfo& loop, const wxString& source)
{
    return m_paths[source][TempPath::Key(loop)];
}

TempPath& CacheEntries::Loop(int program, int loop, const wxString& source)
{
    return m_paths[source][TempPath::Key(program, loop)];
}

void CacheEntries::WAVPaths(const CProgramFile& program, const wxString& source, wxArrayString& paths)
{
    paths.clear();
    // The paths come out in loop order, so paths[i] is loop i's WAV. Only the program's number is
    // read here.
    for (int loop = 0; loop < CProgramFile::NUM_LOOPS; ++loop) {
        paths.push_back(Loop(program.m_nProgramNumber, loop, source).GetWAVPath());
    }
}

void CacheEntries::DeleteWAVs(int program, const wxString& source)
{
    for (int loop = 0; loop < CProgramFile::NUM_LOOPS; ++loop) {
        TempPath& entry = Loop(program, loop, source);
        // Loops that were never written have no file, and they are skipped.
        if (entry.WAVFileExists()) {
            wxRemoveFile(entry.GetWAVPath());
        }
    }
}
