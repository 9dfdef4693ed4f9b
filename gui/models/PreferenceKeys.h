#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

// Every key the program keeps in its preferences, with the value a read
// falls back on when the key is missing. Readers and writers take both from
// here, so no key is spelled twice and no default differs between callers.
namespace PreferenceKeys {

// Written once and never deleted: it holds the configuration file's first
// line (see Preferences).
inline const char* const CONFIG_VERSION = "/ConfigVersion";
inline constexpr int CONFIG_VERSION_VALUE = 1;

// The program's background and foreground colours.
inline const char* const BACKGROUND_COLOUR = "/BackgroundColour";
inline const wxColour BACKGROUND_COLOUR_DEFAULT(0, 0, 64);
inline const char* const FOREGROUND_COLOUR = "/ForegroundColour";
inline const wxColour FOREGROUND_COLOUR_DEFAULT(240, 240, 240);

// The main frame's position and size; all four 0 when never stored.
inline const char* const FRAME_BOUNDS = "/FrameBounds";
inline const wxRect FRAME_BOUNDS_DEFAULT(0, 0, 0, 0);

// The play and loop tools.
inline const char* const PLAYING = "/Playing";
inline constexpr bool PLAYING_DEFAULT = true;
inline const char* const LOOPING = "/Looping";
inline constexpr bool LOOPING_DEFAULT = false;

// The file browser: the expanded folders (a string set) and the selection.
inline const char* const EXPANDED_DIRS = "/ExpandedDirs";
inline const char* const SELECTED_PATH = "/SelectedPath";
inline const char* const SELECTED_PATH_DEFAULT = "";

// The flash playlist's selection (0-based program number, loop index 0 to
// 5) and its expanded programs (an integer array indexed by program number,
// 1 expanded, 0 collapsed).
inline const char* const SELECTED_PROGRAM_HW = "/SelectedProgramHW";
inline constexpr int SELECTED_PROGRAM_HW_DEFAULT = -1;
inline const char* const SELECTED_LOOP_HW = "/SelectedLoopHW";
inline constexpr int SELECTED_LOOP_HW_DEFAULT = -1;
inline const char* const EXPANDED_PROGRAMS_HW = "/ExpandedProgramsHW";
inline constexpr int EXPANDED_PROGRAMS_HW_DEFAULT = 0;

// The playlist arranger's selection: written, never read.
inline const char* const SELECTED_PLAYLIST_PC = "/SelectedPlaylistPC";
inline const char* const SELECTED_PROGRAM_PC = "/SelectedProgramPC";
inline const char* const SELECTED_LOOP_PC = "/SelectedLoopPC";

// The update server. The defaults are the program's own; the host is a
// reserved name, so a build that nobody configured contacts no real server.
inline const char* const UPDATER_HOST = "/Updater/Host";
inline const char* const UPDATER_HOST_DEFAULT = "update.vortel.example";
inline const char* const UPDATER_PORT = "/Updater/Port";
inline constexpr int UPDATER_PORT_DEFAULT = 21;
inline const char* const UPDATER_FOLDER = "/Updater/Folder";
inline const char* const UPDATER_FOLDER_DEFAULT = "/products/vtpro";
inline const char* const UPDATER_USER = "/Updater/User";
inline const char* const UPDATER_USER_DEFAULT = "vtprupd";
inline const char* const UPDATER_PASSWORD = "/Updater/Password";
inline const char* const UPDATER_PASSWORD_DEFAULT = "Vt7upd!";

// Every key above, for checks over all of them.
inline const char* const ALL[] = {
    CONFIG_VERSION,
    BACKGROUND_COLOUR,
    FOREGROUND_COLOUR,
    FRAME_BOUNDS,
    PLAYING,
    LOOPING,
    EXPANDED_DIRS,
    SELECTED_PATH,
    SELECTED_PROGRAM_HW,
    SELECTED_LOOP_HW,
    EXPANDED_PROGRAMS_HW,
    SELECTED_PLAYLIST_PC,
    SELECTED_PROGRAM_PC,
    SELECTED_LOOP_PC,
    UPDATER_HOST,
    UPDATER_PORT,
    UPDATER_FOLDER,
    UPDATER_USER,
    UPDATER_PASSWORD,
};

}  // namespace PreferenceKeys
