#include "FtpUpdateServer.h"

#include <wx/sckaddr.h>

FtpUpdateServer::FtpUpdateServer(const UpdaterSettings& settings) : m_settings(settings)
{
}

FtpUpdateServer::~FtpUpdateServer()
{
    Disconnect();
}

void FtpUpdateServer::Disconnect()
{
    m_stream.reset();
    if (m_ftp)
        m_ftp->Close();
    m_ftp.reset();
}

bool FtpUpdateServer::Connect(wxString& error)
{
    Disconnect();
    m_ftp = std::make_unique<wxFTP>();
    m_ftp->SetTimeout(m_settings.timeoutSeconds);
    m_ftp->SetUser(m_settings.user);
    m_ftp->SetPassword(m_settings.password);
    wxIPV4address address;
    if (!address.Hostname(m_settings.host) || !address.Service(static_cast<unsigned short>(m_settings.port))
        || !m_ftp->Connect(address)) {
        error = "connection failed";
        m_ftp.reset();
        return false;
    }
    if (!m_ftp->ChDir(m_settings.folder)) {
        error = "change directory failed";
        m_ftp.reset();
        return false;
    }
    return true;
}

long FtpUpdateServer::FileSize(const wxString& name)
{
    return m_ftp ? m_ftp->GetFileSize(name) : -1;
}

bool FtpUpdateServer::Open(const wxString& name)
{
    m_stream.reset();
    if (!m_ftp)
        return false;
    m_stream.reset(m_ftp->GetInputStream(name));
    return m_stream != nullptr;
}

size_t FtpUpdateServer::Read(char* buffer, size_t size)
{
    if (!m_stream)
        return 0;
    m_stream->Read(buffer, size);
    return m_stream->LastRead();
}

void FtpUpdateServer::CloseFile()
{
    m_stream.reset();
}
