/*
 * Installs itself as the desktop opener and restores the previous opener when destroyed; each call
 * is appended to the list and answered with the chosen result.
 */
#include "RecordingOpener.h"

RecordingOpener::RecordingOpener(bool result) : m_result(result), m_previous(DesktopOpener::Set(this)) {}

RecordingOpener::~RecordingOpener()
{
    DesktopOpener::Set(m_previous);
}

bool RecordingOpener::OpenURL(const wxString& url)
{
    m_opened.push_back(Opened{Kind::URL, url});
    return m_result;
}

bool RecordingOpener::OpenDocument(const wxString& path)
{
    m_opened.push_back(Opened{Kind::Document, path});
    return m_result;
}
