#pragma once

#include <memory>

#include <wx/menu.h>

class CSampleInfo;
class PCDirUtils;
class ProTreeUtils;

// The pop-up menus of the three trees, cut to the view and the item
// clicked, with the clicked loop's settings checked. Built here and shown
// by the right-click handlers, so what a view offers can be read without
// popping anything up.
class ContextMenus {
public:
    enum class View { Flash, Arranger };

    // The menu for the cursor's item; null when the item offers none.
    // protect: whether the unit's program is protected (flash programs).
    static std::unique_ptr<wxMenu> ForTreeItem(const ProTreeUtils& cursor, View view, bool protect);
    // Right click on the arranger away from any item: New Playlist alone.
    static std::unique_ptr<wxMenu> ForArrangerSpace();
    static std::unique_ptr<wxMenu> ForBrowserItem(const PCDirUtils& cursor);

    // The volume item that shows a level in dB.
    static int VolumeItem(long dB);
    // The stored volume step of a volume item.
    static int VolumeStep(int id);
    // The loop mode of a loop-mode item.
    static int LoopMode(int id);

private:
    static void CheckLoop(wxMenu& menu, const CSampleInfo& info);
    static void RemoveSeparatorAt1(wxMenu& menu);
    static void Relabel(wxMenu& menu, int id);
};
