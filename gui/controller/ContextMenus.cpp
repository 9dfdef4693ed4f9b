/*
 * Builds the pop-up menus for the trees from the resource menus. Items that do not apply to the
 * unit (Flash view) or to a PC playlist are removed or relabelled. The file also maps menu ids to
 * loop modes and volume levels, and volume levels back to menu items. ForTreeItem picks the
 * sample, program or playlist menu from the item's kind, and for a loop it ticks the loop's
 * current settings.
 */
#include "ContextMenus.h"

#include <climits>

#include <wx/intl.h>

#include "CSampleInfo.h"
#include "GUIIds.h"
#include "GUIResources.h"
#include "PCDirUtils.h"
#include "ProTreeUtils.h"
#include "VTProUtils.h"

namespace {

// Loop mode values as this file reads them from GetMode and hands them to SetMode.
constexpr int CYCLIC = 0;
constexpr int RESTART = 1;
constexpr int ONE_SHOT = 2;

// The lowest level in dB that each volume item stands for, loudest first.
struct VolumeBand {
    long fromDB;
    int id;
    long levelDB;
};

// clang-format off
const VolumeBand VOLUME_BANDS[] = {
    {5, ID_SAMPLEMENUVOLUMEPLUS6, 6},
    {2, ID_SAMPLEMENUVOLUMEPLUS3, 3},
    {-1, ID_SAMPLEMENUVOLUME0, 0},
    {-4, ID_SAMPLEMENUVOLUMEMINUS3, -3},
    {-7, ID_SAMPLEMENUVOLUMEMINUS6, -6},
    {-10, ID_SAMPLEMENUVOLUMEMINUS9, -9},
    {-13, ID_SAMPLEMENUVOLUMEMINUS12, -12},
    {LONG_MIN, ID_SAMPLEMENUVOLUMEMINUS15, -15},
};
// clang-format on

std::unique_ptr<wxMenu> Own(wxMenu* menu)
{
    return std::unique_ptr<wxMenu>(menu);
}

}  // namespace

int ContextMenus::VolumeItem(long dB)
{
    // The table is scanned loudest first, and the first band whose fromDB the level reaches wins.
    // For 4 dB, 4 >= 5 fails and 4 >= 2 holds, giving +3. For -2 dB, the first band that holds is
    // -4, giving -3. LONG_MIN catches every level below -13.
    for (const VolumeBand& band : VOLUME_BANDS) {
        if (dB >= band.fromDB) {
            return band.id;
        }
    }
    return ID_SAMPLEMENUVOLUMEMINUS15;
}

int ContextMenus::VolumeStep(int id)
{
    for (const VolumeBand& band : VOLUME_BANDS) {
        if (band.id == id) {
            // Returns the unit's volume value for the item's nominal dB level; an unknown id gives
            // the value for 0 dB.
            return VTProUtils::Long2Volume(band.levelDB);
        }
    }
    return VTProUtils::Long2Volume(0);
}

int ContextMenus::LoopMode(int id)
{
    if (id == ID_SAMPLEMENULOOPMODERESTART) {
        return RESTART;
    }
    // Any id other than restart or one-shot is taken as cyclic.
    return id == ID_SAMPLEMENULOOPMODEONESHOT ? ONE_SHOT : CYCLIC;
}

void ContextMenus::RemoveSeparatorAt1(wxMenu& menu)
{
    // Only a separator at position 1 is removed. ForArrangerSpace calls this again after
    // destroying items, since another separator may have moved to position 1.
    if (menu.GetMenuItemCount() > 1 && menu.FindItemByPosition(1)->IsSeparator()) {
        menu.Destroy(menu.FindItemByPosition(1));
    }
}

void ContextMenus::Relabel(wxMenu& menu, int id)
{
    menu.SetLabel(id, _("Delete"));
}

void ContextMenus::CheckLoop(wxMenu& menu, const CSampleInfo& info)
{
    menu.Check(ID_SAMPLEMENUAUTOPLAY, info.GetAutoPlay());
    // A mode outside the three leaves the mode items as the resource menu set them.
    switch (info.GetMode()) {
        case CYCLIC:
            menu.Check(ID_SAMPLEMENULOOPMODECYCLIC, true);
            break;
        case RESTART:
            menu.Check(ID_SAMPLEMENULOOPMODERESTART, true);
            break;
        case ONE_SHOT:
            menu.Check(ID_SAMPLEMENULOOPMODEONESHOT, true);
            break;
        default:
            break;
    }
    // The stored volume is turned into dB to pick the item to tick; for example, a loop at 4 dB
    // ticks +3.
    menu.Check(VolumeItem(VTProUtils::Volume2Long(info.m_wVolume)), true);
}

std::unique_ptr<wxMenu> ContextMenus::ForTreeItem(const ProTreeUtils& cursor, View view, bool protect)
{
    const bool flash = view == View::Flash;
    std::unique_ptr<wxMenu> menu;
    if (cursor.IsSampleInfo()) {
        menu = Own(GUIResources::CreateSAMPLEMENU());
        CheckLoop(*menu, *cursor.GetSampleInfo());
        // PC menus lose the unit-only import item, and their erase item is relabelled Delete. Unit
        // program menus lose duplicate and renumber, which act only on arranger files.
        if (!flash) {
            RemoveSeparatorAt1(*menu);
            menu->Destroy(ID_SAMPLEMENUIMPORT);
            Relabel(*menu, ID_SAMPLEMENUDELETE);
        }
    } else if (cursor.IsProgramFile()) {
        menu = Own(GUIResources::CreatePROGRAMMENU());
        if (flash) {
            menu->Destroy(ID_PROGRAMMENUDUPLICATE);
            menu->Destroy(ID_PROGRAMMENURENUMBER);
            menu->Check(ID_PROGRAMMENUPROTECT, protect);
        } else {
            RemoveSeparatorAt1(*menu);
            menu->Destroy(ID_PROGRAMMENUIMPORT);
            menu->Destroy(ID_PROGRAMMENUPROTECT);
            Relabel(*menu, ID_PROGRAMMENUDELETE);
        }
    } else if (cursor.IsPlaylistLink()) {
        menu = Own(GUIResources::CreatePLAYLISTMENU());
        RemoveSeparatorAt1(*menu);
        if (flash) {
            menu->Destroy(ID_PLAYLISTMENUCREATE);
            menu->Destroy(ID_PLAYLISTMENURENAME);
        } else {
            menu->Destroy(ID_PLAYLISTMENUIMPORT);
            Relabel(*menu, ID_PLAYLISTMENUDELETE);
        }
    }
    // An item that is none of the three kinds gives a null menu.
    return menu;
}

std::unique_ptr<wxMenu> ContextMenus::ForArrangerSpace()
{
    std::unique_ptr<wxMenu> menu = Own(GUIResources::CreatePLAYLISTMENU());
    RemoveSeparatorAt1(*menu);
    // With no playlist under the click, the import, delete and rename items are removed.
    menu->Destroy(ID_PLAYLISTMENUIMPORT);
    menu->Destroy(ID_PLAYLISTMENUDELETE);
    menu->Destroy(ID_PLAYLISTMENURENAME);
    RemoveSeparatorAt1(*menu);
    return menu;
}

std::unique_ptr<wxMenu> ContextMenus::ForBrowserItem(const PCDirUtils& cursor)
{
    if (!cursor.IsOk()) {
        // A click outside any item gives a null menu.
        return nullptr;
    }
    return Own(GUIResources::CreateDIRMENU());
}
