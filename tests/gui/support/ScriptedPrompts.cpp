/*
 * Replaces the prompt provider while alive. The builder methods queue answers in a deque; each
 * question is first recorded in m_asked, then Take pops the front answer and checks its kind and
 * title. A question that does not fit fails the test and gets the cancel value. The destructor
 * restores the earlier provider and fails the test for each answer left over.
 */
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace {

// Names a kind for failure messages; the "?" fallback is reached only by a value outside the
// enumeration.
const char* KindName(ScriptedPrompts::Kind kind)
{
    switch (kind) {
        case ScriptedPrompts::Kind::Say:
            return "message";
        case ScriptedPrompts::Kind::Confirm:
            return "Yes/No question";
        case ScriptedPrompts::Kind::Number:
            return "number entry";
        case ScriptedPrompts::Kind::Text:
            return "text entry";
        case ScriptedPrompts::Kind::Choice:
            return "choice";
    }
    return "?";
}

}  // namespace

// Set returns the provider in place, which the destructor puts back, so scripts can nest.
ScriptedPrompts::ScriptedPrompts() : m_previous(PromptProvider::Set(this)) {}

ScriptedPrompts::~ScriptedPrompts()
{
    PromptProvider::Set(m_previous);
    // These failures are reported after the earlier provider is back in place.
    for (const Answer& left : m_script)
        ADD_FAILURE() << "a scripted answer for a " << KindName(left.kind) << " \"" << left.title.utf8_str()
                      << "\" was never asked for";
}

ScriptedPrompts& ScriptedPrompts::Yes(const wxString& title)
{
    // Fields that a Confirm answer does not use keep their cancel values.
    m_script.push_back(Answer{Kind::Confirm, title, true, -1, wxString()});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::No(const wxString& title)
{
    m_script.push_back(Answer{Kind::Confirm, title, false, -1, wxString()});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::Number(long answer, const wxString& caption)
{
    m_script.push_back(Answer{Kind::Number, caption, false, answer, wxString()});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::Text(const wxString& answer, const wxString& caption)
{
    m_script.push_back(Answer{Kind::Text, caption, false, -1, answer});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::Choice(const wxString& answer, const wxString& caption)
{
    m_script.push_back(Answer{Kind::Choice, caption, false, -1, answer});
    return *this;
}

const ScriptedPrompts::Answer* ScriptedPrompts::Take(Kind kind, const wxString& title, const wxString& text)
{
    if (m_script.empty()) {
        ADD_FAILURE() << "a " << KindName(kind) << " no test answers: \"" << title.utf8_str() << "\" "
                      << text.utf8_str();
        return nullptr;
    }
    // Copied out before pop_front, so the pointer returned stays valid; it is overwritten by the
    // next Take.
    m_current = m_script.front();
    // The answer is used up even when it does not fit, so later questions move on to the answers
    // after it.
    m_script.pop_front();
    if (m_current.kind != kind) {
        ADD_FAILURE() << "a " << KindName(kind) << " \"" << title.utf8_str() << "\" was asked where the script has a "
                      << KindName(m_current.kind) << " \"" << m_current.title.utf8_str() << "\"";
        return nullptr;
    }
    // An empty scripted title matches any title.
    if (!m_current.title.empty() && m_current.title != title) {
        ADD_FAILURE() << "the " << KindName(kind) << " \"" << title.utf8_str()
                      << "\" was asked where the script expects \"" << m_current.title.utf8_str() << "\"";
        return nullptr;
    }
    return &m_current;
}

void ScriptedPrompts::Say(const wxString& title, const wxString& text, wxWindow*)
{
    // Say only records the message and takes no answer, so a message shown between questions does
    // not use up the script.
    m_asked.push_back(Question{Kind::Say, title, text, 0});
}

bool ScriptedPrompts::Confirm(const wxString& title, const wxString& text, long style, wxWindow*)
{
    m_asked.push_back(Question{Kind::Confirm, title, text, style});
    const Answer* answer = Take(Kind::Confirm, title, text);
    // A null answer gives false, the same as No.
    return answer && answer->yes;
}

long ScriptedPrompts::GetNumber(const wxString& message, const wxString& prompt, const wxString& caption, long value,
                                long min, long max, wxWindow*)
{
    m_asked.push_back(Question{Kind::Number, caption, message, 0});
    const Answer* answer = Take(Kind::Number, caption, message);
    if (!answer)
        return -1;
    // The dialog cannot hand back a number outside its range.
    // -1 is its cancel.
    EXPECT_TRUE(answer->number == -1 || (answer->number >= min && answer->number <= max))
        << "scripted number " << answer->number << " lies outside " << min << " to " << max << " of \""
        << caption.utf8_str() << "\" (" << prompt.utf8_str() << ", shown with " << value << ")";
    return answer->number;
}

wxString ScriptedPrompts::GetText(const wxString& message, const wxString& caption, const wxString&, wxWindow*)
{
    m_asked.push_back(Question{Kind::Text, caption, message, 0});
    const Answer* answer = Take(Kind::Text, caption, message);
    // An empty string stands for cancel when no answer fits.
    return answer ? answer->text : wxString();
}

wxString ScriptedPrompts::GetChoice(const wxString& message, const wxString& caption, const wxArrayString&, wxWindow*)
{
    m_asked.push_back(Question{Kind::Choice, caption, message, 0});
    const Answer* answer = Take(Kind::Choice, caption, message);
    return answer ? answer->text : wxString();
}
