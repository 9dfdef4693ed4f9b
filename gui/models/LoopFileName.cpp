/*
 * Derives the WAV base names for a program's six loops. Both public calls recompute every name
 * through one helper, so a loop's name depends on the names given to the loops before it.
 */
#include "LoopFileName.h"

#include <wx/filename.h>

#include "CProgramFile.h"
#include "SafeFileName.h"
#include "VTProUtils.h"

namespace {

// Every loop's base name, computed in loop order so that a later loop
// yields to the earlier ones.
void AllBaseNames(const CProgramFile& program, wxString (&names)[CProgramFile::NUM_LOOPS])
{
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        const CSampleInfo& info = program.GetSampleFile(n).m_cInfo;
        // An empty loop leaves its slot empty, and later loops are checked only against the names
        // already set.
        if (info.m_ucEmpty != 0)
            continue;
        wxString name = SafeFileName::BaseName(VTProUtils::LoopName2String(info.m_szLoopName));
        const wxString suffix = wxString::Format("-%c", char('A' + n));
        auto taken = [&names, n](const wxString& candidate) {
            for (int earlier = 0; earlier < n; ++earlier) {
                if (names[earlier] == candidate)
                    return true;
            }
            return false;
        };
        // Example: A is named Kick, B is named Kick-C and C is named Kick. C tries Kick and then
        // Kick-C, finds both taken, and ends as Kick-C-C.
        while (taken(name))
            name += suffix;
        names[n] = name;
    }
}

}  // namespace

wxString LoopFileName::BaseName(const CProgramFile& program, int loop)
{
    if (loop < 0 || loop >= CProgramFile::NUM_LOOPS)
        return wxString();
    wxString names[CProgramFile::NUM_LOOPS];
    AllBaseNames(program, names);
    return names[loop];
}

wxArrayString LoopFileName::Paths(const CProgramFile& program, const wxString& folder)
{
    wxString names[CProgramFile::NUM_LOOPS];
    AllBaseNames(program, names);
    wxArrayString paths;
    for (const wxString& name : names)
        paths.Add(name.empty() ? wxString() : wxFileName(folder, name, "wav").GetFullPath());
    return paths;
}
