#pragma once

#include <cstddef>

#include <wx/string.h>

// The update server's product folder as the updater reads it: one
// connection at a time and one file open on it at a time. The FTP server is
// one; tests put their own in its place.
class UpdateServer {
public:
    virtual ~UpdateServer() = default;

    // Drops any connection and opens a new one in the product folder; on
    // failure error says which step failed.
    virtual bool Connect(wxString& error) = 0;
    // The size of a file in the folder in bytes, -1 when there is none.
    virtual long FileSize(const wxString& name) = 0;
    virtual bool Open(const wxString& name) = 0;
    // Up to size bytes of the open file: the count read, 0 when the server
    // sent nothing more within its time-out or closed the transfer.
    virtual size_t Read(char* buffer, size_t size) = 0;
    virtual void CloseFile() = 0;
    // Ends the connection; the worker does it, so a connection never
    // outlives the thread that uses it.
    virtual void Disconnect() = 0;
};
