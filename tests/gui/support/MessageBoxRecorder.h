#pragma once

#include <vector>

#include <wx/modalhook.h>
#include <wx/string.h>

// While alive, answers every modal dialog with OK instead of showing it and
// records the title and message of message boxes.
class MessageBoxRecorder : public wxModalDialogHook {
public:
    struct Shown {
        wxString title;
        wxString message;
    };

    MessageBoxRecorder();
    ~MessageBoxRecorder() override;

    const std::vector<Shown>& Boxes() const { return m_boxes; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::vector<Shown> m_boxes;
};
