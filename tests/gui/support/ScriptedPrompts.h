#pragma once

#include <deque>
#include <vector>

#include <wx/string.h>

#include "PromptProvider.h"

// While alive, answers the program's questions (PromptProvider) from a
// script queued by the test instead of showing dialogs. Each answer names
// the kind of question it is for and, when given, the title it expects;
// a question of another kind or title, or one asked after the script ran
// out, fails the test and is answered as cancelled (No, -1, empty text).
// Answers left over when the script is destroyed fail the test too.
// Messages (Say) need no answer and are only recorded.
class ScriptedPrompts : public PromptProvider {
public:
    enum class Kind { Say, Confirm, Number, Text, Choice };

    struct Question {
        Kind kind;
        wxString title;
        wxString text;
        long style = 0;
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    ScriptedPrompts& Yes(const wxString& title = wxString());
    ScriptedPrompts& No(const wxString& title = wxString());
    ScriptedPrompts& Number(long answer, const wxString& caption = wxString());
    ScriptedPrompts& Text(const wxString& answer, const wxString& caption = wxString());
    ScriptedPrompts& Choice(const wxString& answer, const wxString& caption = wxString());

    // Every question and message so far, in order.
    const std::vector<Question>& Asked() const { return m_asked; }
    size_t Pending() const { return m_script.size(); }

    void Say(const wxString& title, const wxString& text, wxWindow* parent) override;
    bool Confirm(const wxString& title, const wxString& text, long style, wxWindow* parent) override;
    long GetNumber(const wxString& message, const wxString& prompt, const wxString& caption, long value, long min,
                   long max, wxWindow* parent) override;
    wxString GetText(const wxString& message, const wxString& caption, const wxString& value,
                     wxWindow* parent) override;
    wxString GetChoice(const wxString& message, const wxString& caption, const wxArrayString& choices,
                       wxWindow* parent) override;

private:
    struct Answer {
        Kind kind;
        wxString title;
        bool yes = false;
        long number = -1;
        wxString text;
    };

    // The next answer when it fits the question; null (the test failed)
    // otherwise.
    const Answer* Take(Kind kind, const wxString& title, const wxString& text);

    std::deque<Answer> m_script;
    Answer m_current;
    std::vector<Question> m_asked;
    PromptProvider* m_previous;
};
