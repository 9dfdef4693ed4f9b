#pragma once

// What the program is busy with, shown by the status line and the LEDs while
// a device job runs; 0 ends every busy state.
enum BusyCode {
    BUSY_NONE = 0,
    BUSY_STARTUP = 1,
    BUSY_IMPORT = 2,
    BUSY_EXPORT = 3,
    BUSY_LOAD = 4,
    BUSY_SAVE = 5,
    BUSY_ERASE = 6,
};
