/*
 * Maps control identifiers to fixed help texts through a constant table of identifier and text
 * pairs, which TextFor searches in order and translates on a match. Several identifiers share one
 * text through the three named constants, so the six loop pads, the six loop spinners and the
 * three group radios each show the same tip. The table is filled at static initialisation and
 * never changes, so a lookup keeps no state and can be made at any time.
 */
#include "HelpTips.h"

#include <wx/intl.h>

#include <wx/dirctrl.h>

#include "GUIIds.h"

namespace {

// One table row: the control's identifier and its untranslated text.
struct Tip {
    int id;
    // Each text starts with a heading in capitals up to the first line break, followed by the tip
    // body; the same literal is the key looked up for translation.
    const char* text;
};

// Shared by the six pad rows; because translation looks up by the exact string, one literal means
// one catalogue entry serves all six pads.
const char* const LOOP_PADS =
    "LOOP PADS\nDrag WAV files to these when editing programs.  These flash for empty loops "
    "and remain lit or blank for autoplay and muted loops respectively, just like the "
    "hardware device.  These are not active buttons although you can click them to play "
    "their samples.";
// Shared by the six spinner rows, one per loop.
const char* const LOOP_SPINNERS =
    "LOOP LENGTH SPINNERS\nSets the loop length when configuring a Custom Group, "
    "Group 1.  The beats are indicated on the opposite side of the loop pad.  The total "
    "beat count is shown bottom left.  These are disabled for loop groups 2 and 3.";
// Shared by the three group radio rows.
const char* const GROUP_RADIOS =
    "LOOP GROUP SELECTOR\nSelect the loop group for a new program by clicking one of "
    "these three buttons.  Group 1 is the Custom Group that may be programmed with custom "
    "beat lengths.  Groups 2 and 3 have preset beat lengths as shown on the device.";

// Searched front to back, so if an identifier were listed twice only its first text would ever be
// returned. Besides the program's own identifiers, the rows use toolkit stock identifiers (delete,
// refresh, context help) and the directory control's tree and filter identifiers, which is why the
// directory control header is included.
const Tip TIPS[] = {
    {ID_TOOLNEWPROGRAM,
     "NEW PROGRAM\nThis clears the Program Composer grid ready for dragging WAV samples into and "
     "setting loop parameters."},
    {ID_TOOLSAVEAS,
     "SAVE AS\nThis is for saving the program in the Program Composer to a location in the Playlist "
     "Arranger on the PC, as opposed to using the SAVE button to save it to flash memory in the "
     "Vortel Pro device."},
    {ID_TOOLEDITCUSTOMGROUP,
     "EDIT CUSTOM GROUP\nUse this to configure the default beat values for the custom "
     "group, Group 1.  This has a toggle action, putting the Arranger into a mode where "
     "normal program editing is disabled."},
    {ID_DEFAULTGROUP1RESET,
     "RESET CUSTOM GROUP\nUse this to reset the custom group beat values to their factory "
     "defaults.  It can be used for the default custom group and for the custom group of "
     "individual programs, which may differ from the default."},
    {ID_TOOLPROTECT,
     "PROTECT PROGRAM\nThis shows the protection status of the loaded Vortel Pro program.  It is "
     "also used to protect or unprotect a program when transfering it to flash memory with SAVE."},
    {wxID_DELETE,
     "DELETE (also Delete key)\nUse this to erase samples, programs and playlists.  It affects the last "
     "selected item in the focused view, i.e. in the Flash Playlist, the File Browser, the Playlist "
     "Arranger or the Program Composer."},
    {ID_TOOLPLAY,
     "PLAY / STOP\nThis is a simple audio player for playing WAV samples as an aid to arranging "
     "programs and playlists.  It plays the last selected sample in the focused view: the Flash "
     "Playlist, the File Browser, the Playlist Arranger, the Program Composer or the Loop Group pads."},
    {ID_TOOLLOOP,
     "LOOP / 1-SHOT\nAffects the way that loops are played in the audio player: either continuously "
     "looping or non-looping."},
    {wxID_REFRESH,
     "REFRESH (also F5 key)\nUse this to refresh the listings in the top three views.  Note that this "
     "will delete any cached programs and samples that have been imported from the Vortel Pro.  "
     "Refresh is useful after changes have been made externally to the Arranger."},
    {wxID_HELP_CONTEXT,
     "CONTEXT HELP (also F1 key)\nProvides context help on enabled elements of the user "
     "interface."},
    {ID_PROBROWSER,
     "FLASH PLAYLIST VIEW\nShows the programs and samples stored in flash memory in the Vortel Pro.  "
     "Sample names are prefixed by their loop letter A-F.  Right-click for context menu.  Drag "
     "playlist or programs to Playlist Arranger view to backup.  Drag samples to File Browser or loop "
     "pads to create programs."},
    {wxID_TREECTRL,
     "FILE BROWSER VIEW\nShows WAV files in the PC file system, for creating or editing programs and "
     "for managing audio files.  Right-click for context menu.  Drag WAV files to loop pads to create "
     "programs."},
    {wxID_FILTERLISTCTRL,
     "FILE BROWSER FILTER\nShows only WAV files by default.  Program files are XML data files "
     "with an extension of .vtp and those making up the PC playlists reside in the standard "
     "path for user documents in folder ZantSound.  Select 'All files' to show everything."},
    {ID_PCARRANGER,
     "PLAYLIST ARRANGER VIEW\nShows playlists, programs and samples stored in the PC.  Sample names "
     "are prefixed by their loop letter A-F.  Right-click for context menu.  Drag playlist to Flash "
     "Playlist view to restore from backup.  Drag samples to File Browser or loop pads to create "
     "programs."},
    {ID_GROUPSETUPPANE,
     "LOOP GROUP PROGRAMMER\nUsed to Select the Loop Group for a program and, for Group 1, the "
     "custom beat lengths.  Also used to set the default Custom Group loop lengths for programs "
     "created directly on the Vortel Pro."},
    {ID_LOOPPADA, LOOP_PADS},
    {ID_LOOPPADB, LOOP_PADS},
    {ID_LOOPPADC, LOOP_PADS},
    {ID_LOOPPADD, LOOP_PADS},
    {ID_LOOPPADE, LOOP_PADS},
    {ID_LOOPPADF, LOOP_PADS},
    {ID_LOOPSPINNERA, LOOP_SPINNERS},
    {ID_LOOPSPINNERB, LOOP_SPINNERS},
    {ID_LOOPSPINNERC, LOOP_SPINNERS},
    {ID_LOOPSPINNERD, LOOP_SPINNERS},
    {ID_LOOPSPINNERE, LOOP_SPINNERS},
    {ID_LOOPSPINNERF, LOOP_SPINNERS},
    {ID_GROUPRADIO1, GROUP_RADIOS},
    {ID_GROUPRADIO2, GROUP_RADIOS},
    {ID_GROUPRADIO3, GROUP_RADIOS},
    {ID_PROGRAMGRID,
     "PROGRAM COMPOSER\nThis is where programs are created and edited.  Drag WAV samples to the "
     "loop pads on the left or to the rows in the grid.  Double click in AutoPlay, Loop Mode or "
     "Volume cells to edit those values.  When finished, save the program to the hardware device "
     "with SAVE or to a PC playlist with SaveAs"},
    {ID_PROGRAMNUMBERLED,
     "PROGRAM NUMBER SELECTOR\nUse this in conjunction with SAVE to select the destination "
     "number for the edited program in the Program Composer.  It works like the EDIT jog dial "
     "on the Vortel Pro to select the program between the first and second SAVE clicks."},
    {ID_LOADBUTTON,
     "LOAD\nThis loads the program selected in the Flash Playlist or the Playlist Arranger, "
     "whichever has the focus, into the Program Composer grid.  Once loaded, you can modify the "
     "program in the Program Composer by dragging WAV samples and changing parameters."},
    {ID_SAVEBUTTON,
     "SAVE\nThis button operates in the same way as SAVE on the Vortel Pro: you press it once to "
     "select the destination program number with the program number selector, and again to execute "
     "the transfer."},
    {ID_USBGAUGE,
     "USB PROGRESS\nThis indicates the progress of Vortel Pro operations executed via the USB link.  "
     "Lengthy operations include loading, saving and erasing programs and samples."},
    {ID_FLASHGAUGE,
     "FLASH USAGE\nThis is a rough indication of the amount of flash memory in the Vortel Pro that is "
     "filled with sample data, and how much is still available."},
};

}  // namespace

// A linear search over a few dozen rows, which is cheap at the rate help is requested.
wxString HelpTips::TextFor(int id)
{
    for (const Tip& tip : TIPS) {
        if (tip.id == id) {
            // The toolkit returns the text from the current catalogue, or the text unchanged when
            // no translation exists, so the English text still shows without a catalogue.
            return wxGetTranslation(tip.text);
        }
    }
    // An identifier with no row gives an empty string; no fallback to a parent control's text is
    // attempted here.
    return wxString();
}
