#pragma once

#include <string>

#include "UpdateServer.h"
#include "UpdaterSettings.h"

// The maker's FTP server, read with blocking sockets that belong to the
// updater's worker thread alone: passive mode, binary type, SIZE and RETR.
// Every wait for the server is bounded by the settings' time-out.
class FtpUpdateServer : public UpdateServer {
public:
    explicit FtpUpdateServer(const UpdaterSettings& settings);
    ~FtpUpdateServer() override;
    FtpUpdateServer(const FtpUpdateServer&) = delete;
    FtpUpdateServer& operator=(const FtpUpdateServer&) = delete;

    bool Connect(wxString& error) override;
    long FileSize(const wxString& name) override;
    bool Open(const wxString& name) override;
    size_t Read(char* buffer, size_t size) override;
    void CloseFile() override;
    void Disconnect() override;

private:
    bool Login();
    // Sends one command line and reads its reply; the reply code, or -1
    // when the server did not answer in time.
    int Command(const std::string& line, std::string* text = nullptr);
    int ReadReply(std::string* text = nullptr);
    bool ReadLine(std::string& line);
    bool OpenDataConnection();
    int ConnectTo(const std::string& host, int port);
    bool WaitFor(int fd, short events);
    static void CloseSocket(int& fd);

    UpdaterSettings m_settings;
    int m_control = -1;
    int m_data = -1;
    std::string m_pending;
};
