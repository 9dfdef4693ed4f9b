#pragma once

#include <memory>

#include <wx/protocol/ftp.h>
#include <wx/stream.h>

#include "UpdateServer.h"
#include "UpdaterSettings.h"

// The maker's FTP server. Used from the updater's worker thread only; the
// sockets must have been initialised on the GUI thread first.
class FtpUpdateServer : public UpdateServer {
public:
    explicit FtpUpdateServer(const UpdaterSettings& settings);
    ~FtpUpdateServer() override;

    bool Connect(wxString& error) override;
    long FileSize(const wxString& name) override;
    bool Open(const wxString& name) override;
    size_t Read(char* buffer, size_t size) override;
    void CloseFile() override;
    void Disconnect() override;

private:
    UpdaterSettings m_settings;
    std::unique_ptr<wxFTP> m_ftp;
    std::unique_ptr<wxInputStream> m_stream;
};
