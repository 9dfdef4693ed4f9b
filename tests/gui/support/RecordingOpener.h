#pragma once

#include <vector>

#include <wx/string.h>

#include "DesktopOpener.h"

// While alive, takes the place of the desktop's browser and document
// openers: records which opener got which argument and answers with the
// result the test chose, starting nothing.
class RecordingOpener : public DesktopOpener {
public:
    enum class Kind { URL, Document };

    struct Opened {
        Kind kind;
        wxString argument;
    };

    explicit RecordingOpener(bool result = true);
    ~RecordingOpener() override;
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    bool OpenURL(const wxString& url) override;
    bool OpenDocument(const wxString& path) override;

    const std::vector<Opened>& Opens() const { return m_opened; }

private:
    bool m_result;
    std::vector<Opened> m_opened;
    DesktopOpener* m_previous;
};
