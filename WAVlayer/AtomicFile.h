#pragma once

#include <string>

// Replaces a file as a whole: the new content goes to a hidden temporary
// file in the same folder, which is flushed to disk and then renamed over
// the target. Until Commit succeeds the target keeps its old bytes; a
// temporary file that was not committed is removed.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Creates the temporary file; false when the target may not be
    // written or the folder takes no new file.
    bool Open();
    // The temporary file's descriptor, -1 before Open.
    int Descriptor() const { return m_fd; }
    // Flushes, closes and renames the temporary file over the target.
    bool Commit();

private:
    void Discard();

    std::string m_path;
    std::string m_tempPath;
    int m_fd;
};
