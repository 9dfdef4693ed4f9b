/*
 * Talks FTP over two sockets: the control socket carries commands and replies, and the data socket
 * carries the bytes of one file. Connect resolves the host, connects within the time-out, logs in,
 * switches to binary type and changes to the folder. Open then opens a passive data connection
 * before sending RETR, Read pulls bytes from that connection, and CloseFile drops it and reads the
 * transfer's closing reply. Replies are parsed line by line from m_pending, which keeps any bytes
 * received past the last complete line, so replies split across packets or bundled together are
 * read intact.
 */
#include "FtpUpdateServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// ReadLine gives up once more bytes than this are buffered with no newline, so m_pending stays
// under this size plus one 512-byte receive.
const size_t MAX_LINE = 4096;
// Caps the continuation lines read for one multi-line reply; once the cap is reached, the last
// line read is used as the reply text.
const int MAX_REPLY_LINES = 200;

// A CR or LF inside the text would send the server more than one command line, so Command refuses
// such text.
bool IsCommandSafe(const std::string& text)
{
    return text.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

FtpUpdateServer::FtpUpdateServer(const UpdaterSettings& settings) : m_settings(settings) {}

FtpUpdateServer::~FtpUpdateServer()
{
    CloseSocket(m_data);
    CloseSocket(m_control);
}

// Takes the descriptor by reference and sets it to -1, so calling it again, or on a socket never
// opened, does nothing.
void FtpUpdateServer::CloseSocket(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// True when the socket becomes ready, hangs up or reports an error within the time-out; false on
// time-out or poll failure. An interrupted poll restarts the full wait.
bool FtpUpdateServer::WaitFor(int fd, short events)
{
    pollfd p{fd, events, 0};
    const int timeoutMs = static_cast<int>(m_settings.timeoutSeconds * 1000);
    int rc;
    do {
        rc = poll(&p, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    // Hang-up and error count as ready, so the caller's next recv or getsockopt reports the
    // failure at once instead of waiting.
    return rc > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
}

// Tries each address getaddrinfo returns until one connects; returns that descriptor, or -1 when
// none connected.
int FtpUpdateServer::ConnectTo(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        // SOCK_CLOEXEC keeps the socket from being inherited by any program this process starts.
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        // Connect without blocking so the time-out bounds it, then go back
        // to blocking reads bounded by poll.
        const int flags = fcntl(fd, F_GETFL);
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        // A non-blocking connect usually fails with EINPROGRESS; the socket becomes writable once
        // the attempt ends, and SO_ERROR then says whether it succeeded.
        bool connected = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!connected && errno == EINPROGRESS && WaitFor(fd, POLLOUT)) {
            int error = 0;
            socklen_t size = sizeof error;
            connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        fcntl(fd, F_SETFL, flags);
        // Closing the socket sets fd to -1, so the loop moves on to the next address.
        if (!connected)
            CloseSocket(fd);
    }
    freeaddrinfo(found);
    return fd;
}

// Gives the next line without its LF and without a trailing CR, leaving later bytes buffered.
// Fails on time-out, on a closed connection or when a line grows too long; any partial bytes stay
// buffered.
bool FtpUpdateServer::ReadLine(std::string& line)
{
    for (;;) {
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        if (m_pending.size() > MAX_LINE || !WaitFor(m_control, POLLIN))
            return false;
        char buffer[512];
        const ssize_t n = recv(m_control, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        m_pending.append(buffer, static_cast<size_t>(n));
    }
}

// Returns the three-digit code and puts the reply's last line in text. Example: "230-Welcome"
// followed by "230 Ready" gives 230 with text "230 Ready".
int FtpUpdateServer::ReadReply(std::string* text)
{
    std::string line;
    if (m_control < 0 || !ReadLine(line) || line.size() < 3)
        return -1;
    const std::string code = line.substr(0, 3);
    // A reply "123-..." goes on until a line that starts "123 ".
    for (int i = 0; line.size() > 3 && line[3] == '-' && i < MAX_REPLY_LINES; ++i)
        if (!ReadLine(line) || (line.compare(0, 3, code) == 0 && (line.size() == 3 || line[3] == ' ')))
            break;
    if (text)
        *text = line;
    // Only the first character is checked for a digit; atoi then reads as many leading digits of
    // the code as there are.
    return std::isdigit(static_cast<unsigned char>(code[0])) ? std::atoi(code.c_str()) : -1;
}

// send may write only part of the buffer, hence the loop. MSG_NOSIGNAL makes a closed peer return
// an error instead of raising SIGPIPE.
int FtpUpdateServer::Command(const std::string& line, std::string* text)
{
    if (m_control < 0 || !IsCommandSafe(line))
        return -1;
    const std::string sent = line + "\r\n";
    size_t done = 0;
    while (done < sent.size()) {
        const ssize_t n = send(m_control, sent.data() + done, sent.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return -1;
        done += static_cast<size_t>(n);
    }
    return ReadReply(text);
}

// The greeting comes first. A 331 reply to USER asks for a password; a 2xx reply means none is
// needed. Binary type makes SIZE and RETR match the stored bytes.
bool FtpUpdateServer::Login()
{
    // Integer division keeps the reply's class: 220/100 is 2. A failed read gives -1/100, which is
    // 0.
    if (ReadReply() / 100 != 2)
        return false;
    int reply = Command("USER " + std::string(m_settings.user.utf8_str()));
    if (reply == 331)
        reply = Command("PASS " + std::string(m_settings.password.utf8_str()));
    return reply / 100 == 2 && Command("TYPE I") / 100 == 2;
}

// A failure at any step disconnects, so no socket is left open.
bool FtpUpdateServer::Connect(wxString& error)
{
    Disconnect();
    m_control = ConnectTo(std::string(m_settings.host.utf8_str()), m_settings.port);
    if (m_control < 0 || !Login()) {
        error = "connection failed";
        Disconnect();
        return false;
    }
    if (Command("CWD " + std::string(m_settings.folder.utf8_str())) / 100 != 2) {
        error = "change directory failed";
        Disconnect();
        return false;
    }
    return true;
}

// The 213 reply "213 12345" is parsed after its code and gives 12345. Any other reply, or a
// missing or negative number, gives -1.
long FtpUpdateServer::FileSize(const wxString& name)
{
    std::string text;
    if (Command("SIZE " + std::string(name.utf8_str()), &text) != 213)
        return -1;
    long size = -1;
    if (std::sscanf(text.c_str() + 3, " %ld", &size) != 1 || size < 0)
        return -1;
    return size;
}

// The reply "(h1,h2,h3,h4,19,137)" gives port 19*256+137 = 5001.
bool FtpUpdateServer::OpenDataConnection()
{
    std::string text;
    if (Command("PASV", &text) != 227)
        return false;
    const size_t open = text.find('(');
    int h[4];
    int p[2];
    if (open == std::string::npos ||
        std::sscanf(text.c_str() + open, "(%d,%d,%d,%d,%d,%d)", &h[0], &h[1], &h[2], &h[3], &p[0], &p[1]) != 6 ||
        p[0] < 0 || p[0] > 255 || p[1] < 0 || p[1] > 255)
        return false;
    // The data connection goes to the server we logged in to, whatever
    // address the reply names.
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    char host[NI_MAXHOST];
    // NI_NUMERICHOST turns the peer into a numeric address, so ConnectTo does not have to resolve
    // a name.
    if (getpeername(m_control, reinterpret_cast<sockaddr*>(&peer), &size) != 0 ||
        getnameinfo(reinterpret_cast<sockaddr*>(&peer), size, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
        return false;
    m_data = ConnectTo(host, p[0] * 256 + p[1]);
    return m_data >= 0;
}

// Passive mode requires the data connection to be open before RETR. Only the preliminary replies
// 125 and 150 mean a transfer is starting; on any other reply the data socket is closed.
bool FtpUpdateServer::Open(const wxString& name)
{
    CloseFile();
    if (!OpenDataConnection())
        return false;
    const int reply = Command("RETR " + std::string(name.utf8_str()));
    if (reply != 125 && reply != 150) {
        CloseSocket(m_data);
        return false;
    }
    return true;
}

// Returns what a single recv delivers, which can be less than size. A return of 0 covers time-out,
// end of file and error alike.
size_t FtpUpdateServer::Read(char* buffer, size_t size)
{
    if (m_data < 0 || size == 0 || !WaitFor(m_data, POLLIN))
        return 0;
    ssize_t n;
    do {
        n = recv(m_data, buffer, size, 0);
    } while (n < 0 && errno == EINTR);
    return n > 0 ? static_cast<size_t>(n) : 0;
}

// When no file is open, no closing reply is expected, so none is read.
void FtpUpdateServer::CloseFile()
{
    if (m_data < 0)
        return;
    CloseSocket(m_data);
    // The transfer's closing reply (complete or aborted).
    ReadReply();
}

void FtpUpdateServer::Disconnect()
{
    CloseSocket(m_data);
    if (m_control >= 0) {
        const std::string quit = "QUIT\r\n";
        // QUIT is sent without waiting, and its reply is never read.
        send(m_control, quit.data(), quit.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    CloseSocket(m_control);
    // Leftover bytes would otherwise be parsed as the next session's greeting.
    m_pending.clear();
}
