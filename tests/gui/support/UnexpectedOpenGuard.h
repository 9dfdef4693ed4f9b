#pragma once

#include "DesktopOpener.h"

// Installed for a whole GUI test run: a page or document that a test opens
// without a RecordingOpener alive fails the test and is not opened, so no
// test ever starts a browser or a viewer.
class UnexpectedOpenGuard : public DesktopOpener {
public:
    UnexpectedOpenGuard();
    ~UnexpectedOpenGuard() override;
    UnexpectedOpenGuard(const UnexpectedOpenGuard&) = delete;
    UnexpectedOpenGuard& operator=(const UnexpectedOpenGuard&) = delete;

    bool OpenURL(const wxString& url) override;
    bool OpenDocument(const wxString& path) override;

private:
    DesktopOpener* m_previous;
};
