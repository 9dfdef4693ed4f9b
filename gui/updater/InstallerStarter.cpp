#include "InstallerStarter.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <string>
#include <unistd.h>

extern char** environ;

bool InstallerStarter::Start(const wxString& path, wxString& error)
{
    const std::string file(path.fn_str());
    if (access(file.c_str(), X_OK) != 0) {
        error = wxString::Format("installer cannot be executed: %s", std::strerror(errno));
        return false;
    }
    // posix_spawn reports a failed exec (no such interpreter, not a
    // program) to the caller, which a fork and exec of our own could not.
    std::string arg0 = file;
    char* argv[] = {&arg0[0], nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, file.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        error = wxString::Format("installer did not start: %s", std::strerror(rc));
        return false;
    }
    return true;
}
