#pragma once

#include <wx/string.h>

class GUIController;

// The loop group of the edited program and the unit's default custom group:
// what the spinners, the group radios, the Custom Group tool and Reset Beats
// do to them. The spinners are where the custom lengths on screen live.
// GUI thread only.
class LoopGroupEditor {
public:
    // The custom group's lengths may not add up to more than this.
    static constexpr int MAX_CUSTOM_QUARTERS = 168;

    explicit LoopGroupEditor(GUIController& controller);

    // Puts the edited program into group 1 to 3 with the spinners' lengths;
    // the program is emptied and keeps its number.
    void SetLoopGroup(int group);
    // Holds a custom loop's spinner within its range and the group's total.
    void UpdateLoopBeats(int loop);
    // Status field 1: the WAV file's tempo against the edited program's loop
    // lengths; mask (may be null) gets the loops it fits.
    void ShowBPMInfo(const wxString& path, int* mask);

    void OnLoopSpinner(int loop);
    void OnGroupRadio(int group);
    void OnCustomGroupTool(bool pressed);
    void OnResetBeats();

    // The loop (0 to 5) of a spinner's window id; -1 for none.
    static int LoopOfSpinner(int id);

private:
    bool ConfirmClear(const wxString& title);
    void ApplySpinnerLengths();

    GUIController& m_c;
};
