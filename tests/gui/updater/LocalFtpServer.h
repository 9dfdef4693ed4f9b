/*
 * Test servers on the loopback address for the updater's network tests. LocalFtpServer starts the
 * FTP server script as a child process, and the child's first line of standard output gives the
 * port it listens on. The constructor blocks until that line arrives. The destructor stops the
 * child and reaps it. SilentServer listens on a port the kernel picks but never accepts, so a
 * client connects and never gets a greeting.
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// Passed to posix_spawn so the child inherits this process's environment, including any variables
// a test set with setenv.
extern char** environ;

// Debian's pyftpdlib serving a folder on 127.0.0.1 on a free port for the
// life of the object; the server process is ended by its id.
class LocalFtpServer {
public:
    LocalFtpServer(const std::string& root, const std::string& user, const std::string& password,
                   const std::vector<std::string>& cutFiles = {})
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> args = {"/usr/bin/python3", VTPRO_FTP_SERVER_SCRIPT, root, user, password};
        args.insert(args.end(), cutFiles.begin(), cutFiles.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes its copy of the write end so that a read returns end of file once the
        // child exits or closes its output, instead of waiting forever.
        close(fds[1]);
        std::string line;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        // Each character may take up to ten seconds. The loop ends at the newline, at end of file,
        // on a timeout, or at once if the spawn failed.
        while (m_pid > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(fds[0]);
        // An empty line gives port 0, which RunToEnd treats as a server that did not start.
        m_port = line.empty() ? 0 : std::stoi(line);
    }
    ~LocalFtpServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            // Reaping the child means the next test never finds the old server still holding its
            // port.
            waitpid(m_pid, nullptr, 0);
        }
    }
    LocalFtpServer(const LocalFtpServer&) = delete;
    LocalFtpServer& operator=(const LocalFtpServer&) = delete;

    int Port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

// A port on 127.0.0.1 that accepts connections and never says a word.
class SilentServer {
public:
    SilentServer()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        // Zero-initialised, so sin_port is 0 and bind lets the kernel choose a free loopback port,
        // which getsockname then reads back.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The kernel completes connections into this backlog without accept, so a client's connect
        // succeeds but nothing is ever sent.
        listen(m_fd, 4);
        socklen_t size = sizeof address;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(m_fd); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};
