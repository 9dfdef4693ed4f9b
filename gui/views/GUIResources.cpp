/*
 * Builds the context menus for playlist, program, sample and directory entries. Each call
 * allocates a new wxMenu and hands it to the caller. Item ids come from GUIIds, so event handlers
 * and the code that edits the menu can find items by id. The sample menu nests a volume submenu
 * made by a local helper, and each of its radio groups starts with one item already checked.
 */
#include "GUIResources.h"

#include "GUIIds.h"

#include <wx/intl.h>

wxMenu* GUIResources::CreatePLAYLISTMENU()
{
    auto* menu = new wxMenu;
    // This Import item and the separator after it sit at positions 0 and 1, which is where the
    // callers remove the separator by position.
    menu->Append(ID_PLAYLISTMENUIMPORT, _("Import"), wxEmptyString, wxITEM_NORMAL);
    menu->AppendSeparator();
    menu->Append(ID_PLAYLISTMENUCREATE, _("New Playlist"), wxEmptyString, wxITEM_NORMAL);
    menu->AppendSeparator();
    menu->Append(ID_PLAYLISTMENUDELETE, _("Erase"), wxEmptyString, wxITEM_NORMAL);
    menu->Append(ID_PLAYLISTMENURENAME, _("Rename"), wxEmptyString, wxITEM_NORMAL);
    return menu;
}

wxMenu* GUIResources::CreatePROGRAMMENU()
{
    auto* menu = new wxMenu;
    menu->Append(ID_PROGRAMMENUIMPORT, _("Import"), wxEmptyString, wxITEM_NORMAL);
    menu->AppendSeparator();
    menu->Append(ID_PROGRAMMENUDUPLICATE, _("Duplicate"), wxEmptyString, wxITEM_NORMAL);
    menu->Append(ID_PROGRAMMENURENUMBER, _("Renumber"), wxEmptyString, wxITEM_NORMAL);
    // A check item, so Protect can show the current program state.
    menu->Append(ID_PROGRAMMENUPROTECT, _("Protect"), wxEmptyString, wxITEM_CHECK);
    menu->AppendSeparator();
    menu->Append(ID_PROGRAMMENUDELETE, _("Erase"), wxEmptyString, wxITEM_NORMAL);
    return menu;
}

namespace {

// The levels from +6 dB down to -15 dB; the leading spaces line the
// numbers up in the menu.
wxMenu* CreateVolumeMenu()
{
    struct Level {
        int id;
        const char* label;
    };
    // Static, so the table is built once and shared by every call.
    static const Level levels[] = {
        {ID_SAMPLEMENUVOLUMEPLUS6, " +6 dB"},   {ID_SAMPLEMENUVOLUMEPLUS3, " +3 dB"},
        {ID_SAMPLEMENUVOLUME0, "   0 dB"},      {ID_SAMPLEMENUVOLUMEMINUS3, "  -3 dB"},
        {ID_SAMPLEMENUVOLUMEMINUS6, "  -6 dB"}, {ID_SAMPLEMENUVOLUMEMINUS9, "  -9 dB"},
        {ID_SAMPLEMENUVOLUMEMINUS12, "-12 dB"}, {ID_SAMPLEMENUVOLUMEMINUS15, "-15 dB"},
    };
    auto* menu = new wxMenu;
    for (const Level& level : levels) {
        // The labels are plain strings rather than _() calls, so they are translated here at run
        // time.
        menu->Append(level.id, wxGetTranslation(level.label), wxEmptyString, wxITEM_RADIO);
        // Consecutive radio items form one group, so checking 0 dB makes it the only checked level
        // in the new menu.
        if (level.id == ID_SAMPLEMENUVOLUME0) {
            menu->Check(level.id, true);
        }
    }
    return menu;
}

}  // namespace

wxMenu* GUIResources::CreateSAMPLEMENU()
{
    auto* menu = new wxMenu;
    menu->Append(ID_SAMPLEMENUIMPORT, _("Import"), wxEmptyString, wxITEM_NORMAL);
    menu->AppendSeparator();
    menu->Append(ID_SAMPLEMENUAUTOPLAY, _("AutoPlay"), wxEmptyString, wxITEM_CHECK);
    menu->AppendSeparator();
    menu->Append(ID_SAMPLEMENULOOPMODECYCLIC, _("Cyclic Mode"), wxEmptyString, wxITEM_RADIO);
    // Cyclic starts as the checked one of the three consecutive loop-mode radio items, and the
    // separator after them ends the group.
    menu->Check(ID_SAMPLEMENULOOPMODECYCLIC, true);
    menu->Append(ID_SAMPLEMENULOOPMODERESTART, _("Restart Mode"), wxEmptyString, wxITEM_RADIO);
    menu->Append(ID_SAMPLEMENULOOPMODEONESHOT, _("One-Shot Mode"), wxEmptyString, wxITEM_RADIO);
    menu->AppendSeparator();
    // The submenu is appended under its own id, and the parent menu takes ownership of it.
    menu->Append(ID_SAMPLEMENUVOLUMEMENU, _("Volume"), CreateVolumeMenu(), wxEmptyString);
    menu->AppendSeparator();
    menu->Append(ID_SAMPLEMENUDELETE, _("Erase"), wxEmptyString, wxITEM_NORMAL);
    menu->Append(ID_SAMPLEMENURENAME, _("Rename"), wxEmptyString, wxITEM_NORMAL);
    return menu;
}

wxMenu* GUIResources::CreateDIRMENU()
{
    auto* menu = new wxMenu;
    menu->Append(ID_DIRMENUDELETE, _("Delete"), wxEmptyString, wxITEM_NORMAL);
    menu->Append(ID_DIRMENURENAME, _("Rename"), wxEmptyString, wxITEM_NORMAL);
    return menu;
}

// There are no bitmaps, so this always returns a null bitmap.
wxBitmap GUIResources::GetBitmapResource(const wxString&)
{
    return wxNullBitmap;
}

wxIcon GUIResources::GetIconResource(const wxString&)
{
    return wxNullIcon;
}
