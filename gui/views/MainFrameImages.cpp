/*
 * Maps resource file names to pictures compiled into the program. Toolbar images are looked up by
 * handing a name table to XpmResources::Find, and the icon is matched against the single name
 * ICON_NAME. Names are compared as whole strings with exact case, so a caller must pass the same
 * path string the table spells. Any miss yields the null bitmap or null icon rather than an error.
 */
#include "MainFrameImages.h"

#include "XpmResources.h"
#include "icons/ZSIcon.xpm"
#include "toolbar/zs_new.xpm"
#include "toolbar/zs_new__off.xpm"
#include "toolbar/zs_save.xpm"
#include "toolbar/zs_save__off.xpm"
#include "toolbar/zs_group_edit.xpm"
#include "toolbar/zs_group_edit__off.xpm"
#include "toolbar/zs_group_reset.xpm"
#include "toolbar/zs_group_reset__off.xpm"
#include "toolbar/zs_unprotect.xpm"
#include "toolbar/zs_unprotect__off.xpm"
#include "toolbar/zs_delete.xpm"
#include "toolbar/zs_delete__off.xpm"
#include "toolbar/zs_stop.xpm"
#include "toolbar/zs_stop__off.xpm"
#include "toolbar/zs_noloop.xpm"
#include "toolbar/zs_noloop__off.xpm"
#include "toolbar/zs_refresh.xpm"
#include "toolbar/zs_refresh__off.xpm"
#include "toolbar/zs_help.xpm"
#include "toolbar/zs_help__off.xpm"
#include "toolbar/zs_protect.xpm"
#include "toolbar/zs_protect__off.xpm"
#include "toolbar/zs_play.xpm"
#include "toolbar/zs_play__off.xpm"
#include "toolbar/zs_loop.xpm"
#include "toolbar/zs_loop__off.xpm"

namespace {

// Each row pairs the path string callers ask for with the XPM data included above. The lookup
// scans the rows in order and returns the first equal name. Adding a picture takes both an include
// and a row here; otherwise its name falls through to the null bitmap.
const XpmResources::Entry TOOLBAR_IMAGES[] = {
    {"../Resources/toolbar/zs_new.xpm", zs_new_xpm},
    {"../Resources/toolbar/zs_new__off.xpm", zs_new__off_xpm},
    {"../Resources/toolbar/zs_save.xpm", zs_save_xpm},
    {"../Resources/toolbar/zs_save__off.xpm", zs_save__off_xpm},
    {"../Resources/toolbar/zs_group_edit.xpm", zs_group_edit_xpm},
    {"../Resources/toolbar/zs_group_edit__off.xpm", zs_group_edit__off_xpm},
    {"../Resources/toolbar/zs_group_reset.xpm", zs_group_reset_xpm},
    {"../Resources/toolbar/zs_group_reset__off.xpm", zs_group_reset__off_xpm},
    {"../Resources/toolbar/zs_unprotect.xpm", zs_unprotect_xpm},
    {"../Resources/toolbar/zs_unprotect__off.xpm", zs_unprotect__off_xpm},
    {"../Resources/toolbar/zs_delete.xpm", zs_delete_xpm},
    {"../Resources/toolbar/zs_delete__off.xpm", zs_delete__off_xpm},
    {"../Resources/toolbar/zs_stop.xpm", zs_stop_xpm},
    {"../Resources/toolbar/zs_stop__off.xpm", zs_stop__off_xpm},
    {"../Resources/toolbar/zs_noloop.xpm", zs_noloop_xpm},
    {"../Resources/toolbar/zs_noloop__off.xpm", zs_noloop__off_xpm},
    {"../Resources/toolbar/zs_refresh.xpm", zs_refresh_xpm},
    {"../Resources/toolbar/zs_refresh__off.xpm", zs_refresh__off_xpm},
    {"../Resources/toolbar/zs_help.xpm", zs_help_xpm},
    {"../Resources/toolbar/zs_help__off.xpm", zs_help__off_xpm},
    {"../Resources/toolbar/zs_protect.xpm", zs_protect_xpm},
    {"../Resources/toolbar/zs_protect__off.xpm", zs_protect__off_xpm},
    {"../Resources/toolbar/zs_play.xpm", zs_play_xpm},
    {"../Resources/toolbar/zs_play__off.xpm", zs_play__off_xpm},
    {"../Resources/toolbar/zs_loop.xpm", zs_loop_xpm},
    {"../Resources/toolbar/zs_loop__off.xpm", zs_loop__off_xpm},
};

}  // namespace

const char* const MainFrameImages::ICON_NAME = "../Resources/icons/ZSIcon.xpm";

// Passing the array itself lets the template overload take the row count from the array's type, so
// no length has to be kept by hand.
wxBitmap MainFrameImages::GetBitmapResource(const wxString& name)
{
    return XpmResources::Find(TOOLBAR_IMAGES, name);
}

wxIcon MainFrameImages::GetIconResource(const wxString& name)
{
    // Only this one icon name is known: any other name, including an empty one or one that differs
    // only in letter case, gives wxNullIcon.
    if (name != wxString::FromAscii(ICON_NAME))
        return wxNullIcon;
    return wxIcon(ZSIcon_xpm);
}
