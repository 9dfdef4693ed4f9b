/*
 * Checks the lookups that map a resource path to a built-in bitmap or icon: MainFrameImages for
 * the toolbar pictures and the program icon, and GroupSetupPane and ControlsPane for their own
 * pictures. Each known name must give a valid image of the expected size. Near-miss spellings,
 * another class's names and the wrong kind of lookup must all give an invalid image, which shows
 * that lookup matches the exact full string. Two pixel tests follow: each disabled tool picture
 * must differ from its tool, and the metal tile's side edges must join smoothly.
 */
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

#include "ControlsPane.h"
#include "GroupSetupPane.h"
#include "MainFrameImages.h"

namespace {

// Each tool is looked up twice, as itself and with the __off suffix for its disabled picture.
const char* const TOOLS[] = {
    "zs_new",    "zs_save",    "zs_group_edit", "zs_group_reset", "zs_unprotect", "zs_delete", "zs_stop",
    "zs_noloop", "zs_refresh", "zs_help",       "zs_protect",     "zs_play",      "zs_loop",
};

// A resource path with the pixel size its image must have.
struct Named {
    const char* name;
    int width;
    int height;
};

const Named GROUP_SETUP_IMAGES[] = {
    {"../Resources/bitmaps/looppad.xpm", 66, 47},
    {"../Resources/bitmaps/playing.xpm", 9, 20},
    {"../Resources/bitmaps/muted.xpm", 9, 20},
    {"../Resources/bitmaps/invalid.xpm", 20, 20},
};

const Named CONTROLS_IMAGES[] = {
    {"../Resources/textures/metal_bg.xpm", 200, 50},    {"../Resources/bitmaps/circle_passive.xpm", 30, 30},
    {"../Resources/bitmaps/circle_active.xpm", 30, 30}, {"../Resources/bitmaps/circle_off.xpm", 30, 30},
    {"../Resources/bitmaps/zs_transfer.xpm", 16, 16},   {"../Resources/bitmaps/zs_memory.xpm", 16, 16},
    {"../Resources/bitmaps/VTProLogo.xpm", 243, 45},
};

// An ASSERT returns only from this helper, so a bad bitmap skips the size check while the calling
// test carries on.
void ExpectImage(const wxBitmap& bitmap, const wxString& name, int width, int height)
{
    SCOPED_TRACE(name.ToStdString());
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(wxSize(width, height), bitmap.GetSize());
}

// Same-looking wrong names: another case, no folder, another folder, the
// name with something after it.
std::vector<wxString> NearMisses(const wxString& name)
{
    // Mid(13) drops the 13 characters of "../Resources/", so the third and fourth misses keep the
    // rest of the path under a lower-case folder or without the leading "../".
    return {name.Upper(),
            name.AfterLast('/'),
            "../resources/" + name.Mid(13),
            "Resources/" + name.Mid(13),
            name + " ",
            name.BeforeLast('.'),
            ""};
}

TEST(ImagesTest, EveryToolbarNameGivesItsPicture)
{
    for (const char* tool : TOOLS) {
        // Each tool gives two 24 by 24 names, so the 13 tools give 26 pictures.
        for (const char* suffix : {"", "__off"}) {
            const wxString name = "../Resources/toolbar/" + wxString(tool) + suffix + ".xpm";
            ExpectImage(MainFrameImages::GetBitmapResource(name), name, 24, 24);
            for (const wxString& miss : NearMisses(name))
                EXPECT_FALSE(MainFrameImages::GetBitmapResource(miss).IsOk()) << miss;
        }
    }
    // A well-formed name that is not in the list must also fail.
    EXPECT_FALSE(MainFrameImages::GetBitmapResource("../Resources/toolbar/zs_cut.xpm").IsOk());
}

TEST(ImagesTest, DisabledToolPictureDiffersFromItsTool)
{
    for (const char* tool : TOOLS) {
        const wxString base = "../Resources/toolbar/" + wxString(tool);
        const wxImage on = MainFrameImages::GetBitmapResource(base + ".xpm").ConvertToImage();
        const wxImage off = MainFrameImages::GetBitmapResource(base + "__off.xpm").ConvertToImage();
        // wxImage keeps 3 colour bytes per pixel, so this compares every colour byte of a 24 by 24
        // picture; one differing byte is enough to pass.
        EXPECT_NE(0, memcmp(on.GetData(), off.GetData(), 24 * 24 * 3)) << tool;
    }
}

TEST(ImagesTest, ProgramIconOnlyUnderItsExactName)
{
    const wxString name = "../Resources/icons/ZSIcon.xpm";
    const wxIcon icon = MainFrameImages::GetIconResource(name);
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(16, icon.GetWidth());
    EXPECT_EQ(16, icon.GetHeight());
    for (const wxString& miss : NearMisses(name))
        EXPECT_FALSE(MainFrameImages::GetIconResource(miss).IsOk()) << miss;
    // The icon path must be refused by GetBitmapResource, so icons and bitmaps are looked up
    // separately.
    EXPECT_FALSE(MainFrameImages::GetBitmapResource(name).IsOk());
}

TEST(ImagesTest, PanesKnowTheirOwnPicturesOnly)
{
    for (const Named& named : GROUP_SETUP_IMAGES) {
        ExpectImage(GroupSetupPane::GetBitmapResource(named.name), named.name, named.width, named.height);
        // The cross-checks show that each pane's lookup knows only its own names.
        EXPECT_FALSE(ControlsPane::GetBitmapResource(named.name).IsOk()) << named.name;
        for (const wxString& miss : NearMisses(named.name))
            EXPECT_FALSE(GroupSetupPane::GetBitmapResource(miss).IsOk()) << miss;
    }
    for (const Named& named : CONTROLS_IMAGES) {
        ExpectImage(ControlsPane::GetBitmapResource(named.name), named.name, named.width, named.height);
        EXPECT_FALSE(GroupSetupPane::GetBitmapResource(named.name).IsOk()) << named.name;
        for (const wxString& miss : NearMisses(named.name))
            EXPECT_FALSE(ControlsPane::GetBitmapResource(miss).IsOk()) << miss;
    }
    // Neither pane returns an icon, not even for the program icon's name.
    for (const char* name : {"../Resources/bitmaps/looppad.xpm", "../Resources/icons/ZSIcon.xpm"}) {
        EXPECT_FALSE(GroupSetupPane::GetIconResource(name).IsOk());
        EXPECT_FALSE(ControlsPane::GetIconResource(name).IsOk());
    }
}

// The metal tile is laid side by side and on top of itself: its opposite
// edges must be close, or the strip shows seams every 200 and 50 pixels.
TEST(ImagesTest, MetalTileJoinsWithoutSeams)
{
    const wxImage tile = ControlsPane::GetBitmapResource("../Resources/textures/metal_bg.xpm").ConvertToImage();
    ASSERT_TRUE(tile.IsOk());
    // Only the green channel is read, as the grey level.
    auto grey = [&](int x, int y) { return int(tile.GetGreen(x, y)); };
    long across = 0, within = 0;
    for (int y = 0; y < 50; ++y) {
        // "across" sums the jump from the last column to the first, which is the seam made by
        // tiling side by side; "within" sums the jump between two neighbouring middle columns as a
        // baseline.
        across += std::abs(grey(199, y) - grey(0, y));
        within += std::abs(grey(100, y) - grey(101, y));
    }
    // The seam may exceed the baseline by at most 2 per row, that is 100 over the 50 rows.
    EXPECT_LE(across, within + 2 * 50);
}

}  // namespace
