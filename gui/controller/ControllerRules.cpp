/*
 * Works out the controller's answers without touching a window: the controls each mode enables,
 * the status line, the LED frame for one timer tick, the frame's opening bounds and when the
 * connection is polled. Every ControllerRules function is static and reads only its arguments.
 * ConnectionPoll is the one part with state: it keeps whether the current high stretch of tick bit
 * 3 was already polled and the connection state from the last answer. For its edge detection to
 * hold, Due has to see every tick.
 */
#include "ControllerRules.h"

#include <algorithm>

#include <wx/intl.h>

#include "BusyCode.h"
#include "VTProUtils.h"

// The initialisers follow EnableRow's field order. Only standby reads connected, and there it
// gates four fields: customGroup, protect, flashTree and saveButton.
bool ControllerRules::GetEnableRow(int mode, bool connected, EnableRow& row)
{
    switch (mode) {
        case MODE_STANDBY:
            row = {true,      true, connected, connected, false, true,  true, true,     true,
                   connected, true, true,      true,      true,  false, true, connected};
            return true;
        case MODE_PRIMESAVE:
            // Prime-save keeps protect, the three trees, the grid without editing, the number
            // spinner and both buttons.
            row = {false, false, false, true, false, false, false, false, false,
                   true,  true,  true,  true, false, true,  true,  true};
            return true;
        case MODE_EDITCUSTOMGROUP:
            // Edit-custom-group keeps customGroup, only the first group radio, the trees, the
            // number spinner and both buttons; the grid shows but cannot be edited.
            row = {false, false, true, false, false, false, false, true, false,
                   true,  true,  true, false, false, true,  true,  true};
            return true;
        default:
            return false;
    }
}

wxString ControllerRules::StatusText(const StatusInput& in)
{
    // The checks run in order and the first match wins. Inactive modes get no text, edit-group
    // asks first, and an idle prime-save asks to save. Any other active mode outside standby and
    // prime-save also gets no text. After that, a running job's text comes before the connection,
    // queue and program states.
    if (!IsActive(in.mode)) {
        return wxString();
    }
    if (in.mode == MODE_EDITCUSTOMGROUP) {
        return _("Click SAVE to set default custom loop group beats, ESC to cancel");
    }
    if (in.mode == MODE_PRIMESAVE && in.busy == BUSY_NONE) {
        if (in.unitHoldsProgram) {
            // Programs are stored from 0 and shown from 1, so program 4 reads "program 5".
            return wxString::Format(_("Click SAVE to overwrite program %d, ESC to cancel"), in.program + 1);
        }
        return wxString::Format(_("Click SAVE to create new program %d, ESC to cancel"), in.program + 1);
    }
    if (in.mode != MODE_STANDBY && in.mode != MODE_PRIMESAVE) {
        return wxString();
    }
    switch (in.busy) {
        case BUSY_IMPORT:
            return _("Importing from device via USB");
        case BUSY_EXPORT:
            return _("Exporting to device via USB");
        case BUSY_LOAD:
            return _("Loading program from device via USB");
        case BUSY_SAVE:
            return _("Saving program to device via USB");
        case BUSY_ERASE:
            return _("Erasing data in device via USB");
        default:
            break;
    }
    if (!in.connected) {
        return _("Trying to connect...");
    }
    if (!in.queueIdle) {
        return _("Busy - please wait...");
    }
    if (in.program >= 0) {
        return wxString::Format(_("Ready: program %d"), in.program + 1);
    }
    return _("Ready: program empty");
}

ControllerRules::LEDFrame ControllerRules::LEDsFor(const LEDInput& in)
{
    LEDFrame frame;
    // Ticks are 250 ms, so an empty loop's LED is on one tick and off the next.
    const bool evenTick = (in.tick & 1) == 0;
    for (int i = 0; i < 6; ++i) {
        if (in.mode == MODE_EDITCUSTOMGROUP) {
            frame.loopLit[i] = false;
        } else if (in.loopEmpty[i]) {
            frame.loopLit[i] = evenTick;
        } else {
            frame.loopLit[i] = in.loopAutoPlay[i];
        }
        // A mask of 0 marks no loop invalid. Otherwise each clear bit does: mask 0b000101 flags
        // loops 1, 3, 4 and 5.
        frame.loopInvalid[i] = in.loopMask != 0 && (in.loopMask & (1 << i)) == 0;
    }

    // "----" stays for standby or prime-save with the empty program (-1) and for any other mode.
    frame.display = wxT("----");
    if ((in.mode == MODE_STANDBY || in.mode == MODE_PRIMESAVE) && in.program >= 0) {
        // A number the unit does not hold blinks: shown 500 ms, blank 500 ms.
        const int shown = ((in.tick & 2) != 0 && !in.unitHoldsProgram) ? -1 : in.program;
        frame.display = VTProUtils::ProgramNumber2String(shown);
    } else if (in.mode == MODE_EDITCUSTOMGROUP) {
        // Bit 2 changes every 4 ticks, so GRP1 and EDIT take turns each second.
        frame.display = (in.tick & 4) != 0 ? wxT("GRP1") : wxT("EDIT");
    }

    frame.loadLit = in.busy == BUSY_LOAD && evenTick;
    // The save LED stays lit through prime-save and blinks with even ticks only while a save job
    // runs.
    frame.saveLit = in.mode == MODE_PRIMESAVE || (in.busy == BUSY_SAVE && evenTick);
    return frame;
}

// A size under 1 means nothing was stored. Otherwise the size is raised to the minimum, then the
// corner is clamped so half the frame stays on the display. Example: stored width 500 becomes 860,
// and on a 1920-wide display x is held within -430 to 1490.
bool ControllerRules::ClampFrame(const wxRect& stored, const wxSize& display, wxRect& bounds)
{
    if (stored.width < 1 || stored.height < 1) {
        return false;
    }
    const int width = std::max(stored.width, MIN_FRAME_WIDTH);
    const int height = std::max(stored.height, MIN_FRAME_HEIGHT);
    const int x = std::clamp(stored.x, -width / 2, display.x - width / 2);
    const int y = std::clamp(stored.y, -height / 2, display.y - height / 2);
    bounds = wxRect(x, y, width, height);
    return true;
}

bool ConnectionPoll::Due(unsigned tick)
{
    // While bit 3 is clear the flag resets. Ticks 8 to 15 then poll only at tick 8, and the next
    // poll comes at tick 24.
    if ((tick & 8) == 0) {
        m_checked = false;
        return false;
    }
    if (m_checked) {
        return false;
    }
    m_checked = true;
    return true;
}

ConnectionPoll::Edge ConnectionPoll::Answer(bool connected)
{
    // Only changes are reported. m_connected starts false, so the first answer of true gives FOUND
    // and a first false gives NONE.
    if (connected == m_connected) {
        return NONE;
    }
    m_connected = connected;
    return connected ? FOUND : LOST;
}
