#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

// How the program tells and asks the user things: a message with OK, a
// Yes/No question, a number and a text. Every such question of the program
// goes through the provider in use, which shows the toolkit's dialogs
// unless another one was installed (tests install scripted answers).
// GUI thread only.
class PromptProvider {
public:
    virtual ~PromptProvider();

    // A message box with OK and the information icon.
    virtual void Say(const wxString& title, const wxString& text, wxWindow* parent);
    // A message box with Yes and No (style may add wxNO_DEFAULT) and the
    // question icon; true for Yes.
    virtual bool Confirm(const wxString& title, const wxString& text, long style, wxWindow* parent);
    // A number between min and max as wxGetNumberFromUser asks it; -1 when
    // the user cancelled.
    virtual long GetNumber(const wxString& message, const wxString& prompt, const wxString& caption, long value,
                           long min, long max, wxWindow* parent);
    // A line of text as wxGetTextFromUser asks it; empty when the user
    // cancelled.
    virtual wxString GetText(const wxString& message, const wxString& caption, const wxString& value, wxWindow* parent);
    // One of the choices as wxGetSingleChoice asks it (centred, 200 by 150);
    // empty when the user cancelled.
    virtual wxString GetChoice(const wxString& message, const wxString& caption, const wxArrayString& choices,
                               wxWindow* parent);

    // The provider in use.
    static PromptProvider& Get();
    // Installs the provider (not owned; null brings back the dialogs) and
    // returns the one installed before, null for the dialogs.
    static PromptProvider* Set(PromptProvider* provider);

private:
    static PromptProvider* installed;
};
