#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

// The controller's rules that need no window: which controls each mode
// enables, the status line, what the LEDs show on a timer tick, when the
// connection is polled and where the frame opens. The controller applies
// their answers to the widgets.
class ControllerRules {
public:
    // Controller modes; a mode above 0 is active.
    enum Mode {
        MODE_CLOSING = -2,
        MODE_UNINITIALISED = -1,
        MODE_UPDATING = 0,
        MODE_STANDBY = 1,
        MODE_PRIMESAVE = 2,
        MODE_EDITCUSTOMGROUP = 10024,
    };

    // One row of the enable matrix.
    struct EnableRow {
        bool newProgram;
        bool saveAs;
        bool customGroup;
        bool protect;
        bool cutCopyPaste;
        bool deleteTool;
        bool refresh;
        bool groupRadio1;
        bool groupRadios23;
        bool flashTree;
        bool fileBrowser;
        bool arranger;
        bool grid;
        bool gridEditing;
        bool numberSpinner;
        bool loadButton;
        bool saveButton;
    };

    // What the status line depends on.
    struct StatusInput {
        int mode;
        int busy;
        bool connected;
        bool queueIdle;
        // The edited program's number, -1 for the empty program.
        int program;
        // Whether the flash playlist holds that program.
        bool unitHoldsProgram;
    };

    // What the LEDs show on one tick.
    struct LEDInput {
        int mode;
        int busy;
        unsigned tick;
        int program;
        bool unitHoldsProgram;
        bool loopEmpty[6];
        bool loopAutoPlay[6];
        int loopMask;
    };
    struct LEDFrame {
        bool loopLit[6];
        bool loopInvalid[6];
        wxString display;
        bool loadLit;
        bool saveLit;
    };

    static bool IsActive(int mode) { return mode > 0; }
    // False for the modes without a row (Uninitialised, Updating, Closing).
    static bool GetEnableRow(int mode, bool connected, EnableRow& row);
    // The translated status text; empty when the line is left alone.
    static wxString StatusText(const StatusInput& in);
    static LEDFrame LEDsFor(const LEDInput& in);

    // The frame's bounds from the stored rectangle: at least 860 by 600 and
    // at least half on the display each way. False when nothing is stored
    // (the frame is then centred at its created size).
    static bool ClampFrame(const wxRect& stored, const wxSize& display, wxRect& bounds);
    static constexpr int MIN_FRAME_WIDTH = 860;
    static constexpr int MIN_FRAME_HEIGHT = 600;

    // The unit's versions that ask for an update at start.
    static bool NeedsUpdate(int unitVersion) { return unitVersion >= 1 && unitVersion <= 101; }
};

// The connection poll of the LED timer: once on each rising edge of tick bit
// 3, so every 16 ticks of 250 ms.
class ConnectionPoll {
public:
    enum Edge { NONE, LOST, FOUND };
    // Whether this tick polls.
    bool Due(unsigned tick);
    // The poll's answer against the state seen before.
    Edge Answer(bool connected);

private:
    bool m_checked = false;
    bool m_connected = false;
};
