/*
 * Replaces a file in one step. Open creates a uniquely named hidden temporary beside the target,
 * and the caller writes through its descriptor. Commit then flushes, closes and renames it over
 * the target, while Discard or the destructor removes an unfinished temporary. Because rename
 * stays within one folder, readers see either the old file or the whole new one.
 */
#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace {

// The folder part of a path, with its separator ("" for the current one).
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // Keeps the trailing slash so a name can be appended directly: "a/b.txt" gives "a/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : m_path(path), m_fd(-1) {}

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::Open()
{
    // Reopening first drops any earlier temporary.
    Discard();
    struct stat existing {};
    const bool exists = ::stat(m_path.c_str(), &existing) == 0;
    // A file its owner made read-only stays as it is, as with a plain write.
    if (exists && (!S_ISREG(existing.st_mode) || ::access(m_path.c_str(), W_OK) != 0)) {
        return false;
    }
    std::random_device random;
    // Tries up to sixteen random names. Only EEXIST leads to a retry; any other error gives up at
    // once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
        m_tempPath = FolderOf(m_path) + "." + NameOf(m_path) + suffix;
        // O_EXCL never reuses an existing file. A name looks like "a/.b.txt." followed by eight
        // hex digits.
        m_fd = ::open(m_tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            // Copies the existing file's permission bits so the replacement keeps its mode.
            if (exists) {
                ::fchmod(m_fd, existing.st_mode & 07777);
            }
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    m_tempPath.clear();
    return false;
}

bool AtomicFile::Commit()
{
    if (m_fd < 0) {
        return false;
    }
    const bool flushed = ::fsync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    // On any failure the temporary is unlinked and the target is left untouched.
    if (!flushed || !closed || ::rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
        Discard();
        return false;
    }
    m_tempPath.clear();
    return true;
}

void AtomicFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}
