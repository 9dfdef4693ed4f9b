/*
 * Checks the pure rules in ControllerRules and ConnectionPoll that set the controller's state:
 * which controls each mode enables, the status text, the LED frame for a tick, how a stored window
 * rectangle is clamped to the display, when a firmware update is offered, and when a connection
 * poll fires and what it reports. Each test runs a table of cases. Results are flattened into
 * compact strings, so a failing case prints a readable pattern. Every test builds its own inputs
 * and poll object, so nothing is shared between tests.
 */
#include "ControllerRules.h"

#include <gtest/gtest.h>

#include "BusyCode.h"

namespace {

using R = ControllerRules;

// Short aliases that keep the case tables below narrow enough to read as a grid.
constexpr int STANDBY = R::MODE_STANDBY;
constexpr int PRIMESAVE = R::MODE_PRIMESAVE;
constexpr int EDITGROUP = R::MODE_EDITCUSTOMGROUP;

// Columns: new, save as, custom group, protect, cut/copy/paste, delete,
// refresh, radio 1, radios 2-3, flash tree, file browser, arranger, grid,
// grid editing, number spinner, LOAD, SAVE.
std::string Row(const R::EnableRow& r)
{
    // The array order must match the column comment above, because character k of the returned
    // string is column k (for example, index 15 is LOAD).
    const bool cells[] = {r.newProgram, r.saveAs,      r.customGroup,   r.protect,    r.cutCopyPaste, r.deleteTool,
                          r.refresh,    r.groupRadio1, r.groupRadios23, r.flashTree,  r.fileBrowser,  r.arranger,
                          r.grid,       r.gridEditing, r.numberSpinner, r.loadButton, r.saveButton};
    std::string text;
    for (bool on : cells) {
        text += on ? '1' : '0';
    }
    return text;
}

TEST(ControllerRulesTest, EnableMatrix)
{
    struct Case {
        int mode;
        bool connected;
        const char* row;
    };
    // Reading the strings, STANDBY with a connection disables only cut/copy/paste and the number
    // spinner. Without a connection it also drops custom group, protect, flash tree and SAVE. The
    // PRIMESAVE and EDITGROUP rows are the same for both connection states, so only STANDBY
    // depends on the connection.
    const Case cases[] = {
        {STANDBY, true, "11110111111111011"},   {STANDBY, false, "11000111101111010"},
        {PRIMESAVE, true, "00010000011110111"}, {PRIMESAVE, false, "00010000011110111"},
        {EDITGROUP, true, "00100001011100111"}, {EDITGROUP, false, "00100001011100111"},
    };
    for (const Case& c : cases) {
        R::EnableRow row;
        ASSERT_TRUE(R::GetEnableRow(c.mode, c.connected, row)) << c.mode;
        EXPECT_EQ(Row(row), c.row) << "mode " << c.mode << " connected " << c.connected;
    }
    // GetEnableRow returns false for these modes and for the plain value 3, and the caller gets no
    // row.
    for (int mode : {int(R::MODE_UNINITIALISED), int(R::MODE_UPDATING), int(R::MODE_CLOSING), 3}) {
        R::EnableRow row;
        EXPECT_FALSE(R::GetEnableRow(mode, true, row)) << mode;
    }
}

TEST(ControllerRulesTest, StatusText)
{
    struct Case {
        R::StatusInput in;
        const char* text;
    };
    // In these cases the program index is shown one-based, so 4 reads as "program 5" and -1 as
    // "program empty". A false third field gives "Trying to connect..." even while busy with
    // start-up. A false fourth field with no busy code gives the generic wait text.
    const Case cases[] = {
        {{R::MODE_UNINITIALISED, BUSY_NONE, true, true, 0, false}, ""},
        {{R::MODE_UPDATING, BUSY_NONE, true, true, 0, false}, ""},
        {{R::MODE_CLOSING, BUSY_NONE, true, true, 0, false}, ""},
        {{EDITGROUP, BUSY_SAVE, true, true, 3, true},
         "Click SAVE to set default custom loop group beats, ESC to cancel"},
        {{PRIMESAVE, BUSY_NONE, true, true, 4, true}, "Click SAVE to overwrite program 5, ESC to cancel"},
        {{PRIMESAVE, BUSY_NONE, true, true, 4, false}, "Click SAVE to create new program 5, ESC to cancel"},
        {{PRIMESAVE, BUSY_SAVE, true, false, 4, true}, "Saving program to device via USB"},
        {{STANDBY, BUSY_IMPORT, true, false, 0, false}, "Importing from device via USB"},
        {{STANDBY, BUSY_EXPORT, true, false, 0, false}, "Exporting to device via USB"},
        {{STANDBY, BUSY_LOAD, true, false, 0, false}, "Loading program from device via USB"},
        {{STANDBY, BUSY_ERASE, true, false, 0, false}, "Erasing data in device via USB"},
        {{STANDBY, BUSY_STARTUP, false, true, 0, false}, "Trying to connect..."},
        {{STANDBY, BUSY_NONE, false, false, 0, false}, "Trying to connect..."},
        {{STANDBY, BUSY_NONE, true, false, 0, false}, "Busy - please wait..."},
        {{STANDBY, BUSY_NONE, true, true, 0, true}, "Ready: program 1"},
        {{STANDBY, BUSY_NONE, true, true, -1, false}, "Ready: program empty"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R::StatusText(c.in), wxString(c.text)) << c.text;
    }
}

// Fixes the loop states so that only the mode, busy code, tick, program and held flag vary between
// cases.
R::LEDInput Leds(int mode, int busy, unsigned tick, int program, bool held)
{
    // The two braced arrays start all false and are filled by the copies below.
    R::LEDInput in{mode, busy, tick, program, held, {}, {}, 0};
    // A, B: empty; C, D: autoplay; E, F: muted.
    const bool empty[6] = {true, true, false, false, false, false};
    const bool autoPlay[6] = {false, false, true, true, false, false};
    std::copy(empty, empty + 6, in.loopEmpty);
    std::copy(autoPlay, autoPlay + 6, in.loopAutoPlay);
    return in;
}

// One character per pad, A to F, with '*' for lit and '.' for dark.
std::string Loops(const R::LEDFrame& f)
{
    std::string text;
    for (bool lit : f.loopLit) {
        text += lit ? '*' : '.';
    }
    return text;
}

TEST(ControllerRulesTest, LEDFrameForATick)
{
    struct Case {
        R::LEDInput in;
        const char* loops;
        const char* display;
        bool load;
        bool save;
    };
    // With these loop states, C and D stay lit and E and F stay dark in STANDBY. In EDITGROUP
    // every pad is dark, and the display shows EDIT at tick 0 and GRP1 at tick 4. LOAD or SAVE
    // lights only on even ticks of its busy code, and PRIMESAVE lights SAVE even when nothing is
    // busy.
    const Case cases[] = {
        // Empty loops blink, lit on even ticks; the display blinks a number
        // the unit does not hold on ticks with bit 1.
        {Leds(STANDBY, BUSY_NONE, 0, 4, false), "****..", "P-05", false, false},
        {Leds(STANDBY, BUSY_NONE, 1, 4, false), "..**..", "P-05", false, false},
        {Leds(STANDBY, BUSY_NONE, 2, 4, false), "****..", "P-  ", false, false},
        {Leds(STANDBY, BUSY_NONE, 3, 4, false), "..**..", "P-  ", false, false},
        {Leds(STANDBY, BUSY_NONE, 2, 4, true), "****..", "P-05", false, false},
        {Leds(STANDBY, BUSY_NONE, 0, -1, false), "****..", "----", false, false},
        {Leds(PRIMESAVE, BUSY_NONE, 1, 98, true), "..**..", "P-99", false, true},
        {Leds(EDITGROUP, BUSY_NONE, 0, 4, true), "......", "EDIT", false, false},
        {Leds(EDITGROUP, BUSY_NONE, 4, 4, true), "......", "GRP1", false, false},
        {Leds(R::MODE_UPDATING, BUSY_NONE, 0, 4, true), "****..", "----", false, false},
        {Leds(STANDBY, BUSY_LOAD, 0, 4, true), "****..", "P-05", true, false},
        {Leds(STANDBY, BUSY_LOAD, 1, 4, true), "..**..", "P-05", false, false},
        {Leds(STANDBY, BUSY_SAVE, 0, 4, true), "****..", "P-05", false, true},
        {Leds(STANDBY, BUSY_SAVE, 1, 4, true), "..**..", "P-05", false, false},
    };
    for (const Case& c : cases) {
        const R::LEDFrame f = R::LEDsFor(c.in);
        SCOPED_TRACE(testing::Message() << "mode " << c.in.mode << " busy " << c.in.busy << " tick " << c.in.tick);
        EXPECT_EQ(Loops(f), c.loops);
        EXPECT_EQ(f.display, wxString(c.display));
        EXPECT_EQ(f.loadLit, c.load);
        EXPECT_EQ(f.saveLit, c.save);
    }
}

TEST(ControllerRulesTest, InvalidOverlaysFollowTheDragMask)
{
    R::LEDInput in = Leds(STANDBY, BUSY_NONE, 0, 0, true);
    // The mask 5 is binary 101, so A and C fit the dragged file. B, D, E and F get the invalid
    // overlay, which matches the expected array.
    in.loopMask = 5;
    const R::LEDFrame dragging = R::LEDsFor(in);
    const bool expected[6] = {false, true, false, true, true, true};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dragging.loopInvalid[i], expected[i]) << i;
    }
    // With a mask of zero, no drag is in progress and no pad is marked invalid.
    in.loopMask = 0;
    for (bool invalid : R::LEDsFor(in).loopInvalid) {
        EXPECT_FALSE(invalid);
    }
}

TEST(ControllerRulesTest, ConnectionPollRunsOnceOnEachRisingEdgeOfBit3)
{
    ConnectionPoll poll;
    std::string due;
    for (unsigned tick = 0; tick < 40; ++tick) {
        due += poll.Due(tick) ? 'P' : '.';
    }
    // Bit 3 of the tick (value 8) goes from 0 to 1 at ticks 8 and 24 within 0 to 39. Ticks 9 to 15
    // keep the bit set but do not poll again, and tick 0 does not poll.
    EXPECT_EQ(due, "........P...............P...............");
}

TEST(ControllerRulesTest, ConnectionPollReportsEdgesOnly)
{
    // A new poll starts as disconnected, since a first answer of false reports NONE. FOUND and
    // LOST come only when the answer changes.
    ConnectionPoll poll;
    const struct {
        bool connected;
        ConnectionPoll::Edge edge;
    } answers[] = {
        {false, ConnectionPoll::NONE}, {true, ConnectionPoll::FOUND}, {true, ConnectionPoll::NONE},
        {false, ConnectionPoll::LOST}, {false, ConnectionPoll::NONE}, {true, ConnectionPoll::FOUND},
    };
    for (const auto& a : answers) {
        EXPECT_EQ(poll.Answer(a.connected), a.edge);
    }
}

TEST(ControllerRulesTest, FrameSizeClamp)
{
    const wxSize display(1280, 1024);
    struct Case {
        wxRect stored;
        bool placed;
        wxRect bounds;
    };
    // On a 1280x1024 display, a rectangle with zero width or height is rejected. A smaller frame
    // is raised to 860x600, and the frame is then shifted so at most half of it is off screen. For
    // example, x = -500 becomes -860/2 = -430, and x = 2000 with width 1000 becomes 1280 - 500 =
    // 780.
    const Case cases[] = {
        {wxRect(0, 0, 0, 0), false, wxRect()},
        {wxRect(10, 10, 0, 700), false, wxRect()},
        {wxRect(-500, -500, 100, 100), true, wxRect(-430, -300, 860, 600)},
        {wxRect(2000, 900, 1000, 700), true, wxRect(780, 674, 1000, 700)},
        {wxRect(100, 50, 900, 650), true, wxRect(100, 50, 900, 650)},
    };
    for (const Case& c : cases) {
        wxRect bounds;
        EXPECT_EQ(R::ClampFrame(c.stored, display, bounds), c.placed);
        if (c.placed) {
            EXPECT_EQ(bounds, c.bounds) << bounds.x << "," << bounds.y << " " << bounds.width << "x" << bounds.height;
        }
    }
}

TEST(ControllerRulesTest, UpdatePromptOnlyForVersions1To101)
{
    // A version of -1, 0 or 102 and above gets no update prompt.
    for (int version : {-1, 0, 102, 203}) {
        EXPECT_FALSE(R::NeedsUpdate(version)) << version;
    }
    for (int version : {1, 100, 101}) {
        EXPECT_TRUE(R::NeedsUpdate(version)) << version;
    }
}

}  // namespace
