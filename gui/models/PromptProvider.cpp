/*
 * Shows the toolkit's dialogs directly, one call each, and passes their results through unchanged.
 * Get returns the installed provider when there is one and otherwise a default built on first use.
 * Set swaps the installed pointer and returns the previous one, so a caller can put it back.
 */
#include "PromptProvider.h"

#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/choicdlg.h>
#include <wx/textdlg.h>

PromptProvider* PromptProvider::installed = nullptr;

PromptProvider::~PromptProvider() = default;

void PromptProvider::Say(const wxString& title, const wxString& text, wxWindow* parent)
{
    wxMessageBox(text, title, wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP, parent);
}

bool PromptProvider::Confirm(const wxString& title, const wxString& text, long style, wxWindow* parent)
{
    // Only Yes counts as true, so closing the box reads as No.
    return wxMessageBox(text, title, wxYES_NO | style | wxICON_QUESTION | wxSTAY_ON_TOP, parent) == wxYES;
}

long PromptProvider::GetNumber(const wxString& message, const wxString& prompt, const wxString& caption, long value,
                               long min, long max, wxWindow* parent)
{
    return wxGetNumberFromUser(message, prompt, caption, value, min, max, parent);
}

wxString PromptProvider::GetText(const wxString& message, const wxString& caption, const wxString& value,
                                 wxWindow* parent)
{
    return wxGetTextFromUser(message, caption, value, parent);
}

wxString PromptProvider::GetChoice(const wxString& message, const wxString& caption, const wxArrayString& choices,
                                   wxWindow* parent)
{
    return wxGetSingleChoice(message, caption, choices, parent, wxDefaultCoord, wxDefaultCoord, true, 200, 150);
}

PromptProvider& PromptProvider::Get()
{
    // The default object lives until the program exits.
    static PromptProvider dialogs;
    return installed ? *installed : dialogs;
}

PromptProvider* PromptProvider::Set(PromptProvider* provider)
{
    PromptProvider* before = installed;
    installed = provider;
    return before;
}
