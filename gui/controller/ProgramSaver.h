#pragma once

class GUIController;

// SAVE in two presses, like the unit's own key: the first chooses the
// destination with the program number spinner, the second writes the
// composer's program there (or erases it, for an empty program). In the
// custom-group editing mode SAVE sends the default custom group. GUI thread
// only.
class ProgramSaver {
public:
    explicit ProgramSaver(GUIController& controller);

    void OnSave();
    void OnProgramNumberSpin(int value);

private:
    void Prime();
    // False when the user kept the unit's program.
    bool SendProgram();
    void EraseOrCancel();
    void SendCustomGroup();
    void SelectInFlashTree(int number);
    void ShowGroup();

    GUIController& m_c;
};
