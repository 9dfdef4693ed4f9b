/*
 * Installs itself as the desktop opener and restores the previous one when destroyed; each page or
 * document sent to it fails the test and gets false.
 */
#include "UnexpectedOpenGuard.h"

#include <gtest/gtest.h>

UnexpectedOpenGuard::UnexpectedOpenGuard() : m_previous(DesktopOpener::Set(this)) {}

UnexpectedOpenGuard::~UnexpectedOpenGuard()
{
    DesktopOpener::Set(m_previous);
}

bool UnexpectedOpenGuard::OpenURL(const wxString& url)
{
    ADD_FAILURE() << "a page no test expects was to open in the browser: " << url.utf8_str();
    return false;
}

bool UnexpectedOpenGuard::OpenDocument(const wxString& path)
{
    ADD_FAILURE() << "a document no test expects was to open: " << path.utf8_str();
    return false;
}
