/*
 * Checks that each GUIResources factory returns a newly built context menu whose items, ids,
 * labels and kinds match a fixed table, and that the check and radio items start in the expected
 * state. Each returned menu is held by a unique_ptr, so the test owns it and deletes it. MenuRows
 * flattens a menu into one string per item, so a whole menu is compared in a single expectation.
 * The loop menu test also walks into its volume submenu. The last test shows that changing one
 * returned menu leaves the menu from the next call untouched.
 */
#include "GUIResources.h"

#include <memory>

#include <gtest/gtest.h>

#include "GUIIds.h"
#include "MenuTable.h"

namespace {

using Rows = std::vector<std::string>;

TEST(GUIResourcesTest, PlaylistMenu)
{
    std::unique_ptr<wxMenu> menu(GUIResources::CreatePLAYLISTMENU());
    // Each expected row reads position, id, label, help text and kind, with an empty field where
    // an item has no help; a separator carries only its position.
    EXPECT_EQ(MenuRows(menu.get()), (Rows{
                                        "0|20001|Import||normal",
                                        "1|separator",
                                        "2|20002|New Playlist||normal",
                                        "3|separator",
                                        "4|20003|Erase||normal",
                                        "5|20004|Rename||normal",
                                    }));
}

TEST(GUIResourcesTest, ProgramMenu)
{
    std::unique_ptr<wxMenu> menu(GUIResources::CreatePROGRAMMENU());
    EXPECT_EQ(MenuRows(menu.get()), (Rows{
                                        "0|20101|Import||normal",
                                        "1|separator",
                                        "2|20102|Duplicate||normal",
                                        "3|20103|Renumber||normal",
                                        "4|20104|Protect||check",
                                        "5|separator",
                                        "6|20105|Erase||normal",
                                    }));
    // Protect is a check item and starts unchecked.
    EXPECT_FALSE(menu->IsChecked(ID_PROGRAMMENUPROTECT));
}

TEST(GUIResourcesTest, LoopMenuWithItsVolumeSubmenu)
{
    std::unique_ptr<wxMenu> menu(GUIResources::CreateSAMPLEMENU());
    EXPECT_EQ(MenuRows(menu.get()), (Rows{
                                        "0|20201|Import||normal",
                                        "1|separator",
                                        "2|20202|AutoPlay||check",
                                        "3|separator",
                                        "4|20203|Cyclic Mode||radio",
                                        "5|20204|Restart Mode||radio",
                                        "6|20205|One-Shot Mode||radio",
                                        "7|separator",
                                        "8|20206|Volume||submenu",
                                        "9|separator",
                                        "10|20207|Erase||normal",
                                        "11|20208|Rename||normal",
                                    }));
    EXPECT_FALSE(menu->IsChecked(ID_SAMPLEMENUAUTOPLAY));
    // Of the three loop-mode radios, Cyclic is the one expected to start selected.
    EXPECT_TRUE(menu->IsChecked(ID_SAMPLEMENULOOPMODECYCLIC));
    // GetSubMenu returns null for a plain item, so the ASSERT below stops the test before MenuRows
    // is handed a null menu.
    const wxMenu* volume = menu->FindItem(ID_SAMPLEMENUVOLUMEMENU)->GetSubMenu();
    ASSERT_NE(volume, nullptr);
    // Labels are compared exactly, leading spaces included, so any change to their padding fails
    // this check.
    EXPECT_EQ(MenuRows(volume), (Rows{
                                    "0|20251| +6 dB||radio",
                                    "1|20252| +3 dB||radio",
                                    "2|20253|   0 dB||radio",
                                    "3|20254|  -3 dB||radio",
                                    "4|20255|  -6 dB||radio",
                                    "5|20256|  -9 dB||radio",
                                    "6|20257|-12 dB||radio",
                                    "7|20258|-15 dB||radio",
                                }));
    // 0 dB, the third radio of the group rather than the first, is the preselected volume.
    EXPECT_TRUE(volume->IsChecked(ID_SAMPLEMENUVOLUME0));
}

TEST(GUIResourcesTest, FileBrowserMenu)
{
    std::unique_ptr<wxMenu> menu(GUIResources::CreateDIRMENU());
    EXPECT_EQ(MenuRows(menu.get()), (Rows{"0|20301|Delete||normal", "1|20302|Rename||normal"}));
}

TEST(GUIResourcesTest, EachCallBuildsAnIndependentMenu)
{
    std::unique_ptr<wxMenu> first(GUIResources::CreateSAMPLEMENU());
    // The first menu is changed in both state and structure before the second is built, so any
    // state shared between calls would show up in the second menu.
    first->Check(ID_SAMPLEMENUAUTOPLAY, true);
    first->Delete(ID_SAMPLEMENUIMPORT);
    std::unique_ptr<wxMenu> second(GUIResources::CreateSAMPLEMENU());
    EXPECT_FALSE(second->IsChecked(ID_SAMPLEMENUAUTOPLAY));
    EXPECT_NE(second->FindItem(ID_SAMPLEMENUIMPORT), nullptr);
}

}  // namespace
