#pragma once

class Preferences;
class UpdaterHost;

// Check for Updates as the controller runs it, from the Help menu or from
// the start-up prompt.
class UpdateCheck {
public:
    // The lowest and highest firmware versions (times 100) that make the
    // program offer an update once per run.
    static const int PROMPT_FIRST = 1;
    static const int PROMPT_LAST = 101;

    // Whether the start-up prompt is due for this unit version; true at most
    // once per run, tracked in alreadyPrompted.
    static bool PromptDue(int unitVersion, bool& alreadyPrompted);
    // Asks "Vortel Pro software update needed\nUpdate now?"; true on Yes.
    static bool AskToUpdate(UpdaterHost& host);
    // Runs the update dialog to its end with device jobs held back, then
    // forgets the unit's version and closes the program when an installer
    // was started. Returns whether one was.
    static bool Run(UpdaterHost& host, Preferences& preferences);
};
