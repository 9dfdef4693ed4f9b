#pragma once

// The readers under test take paths, so each fuzz input goes through a real
// file: one per process, in the temporary folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class FuzzInputFile {
public:
    FuzzInputFile(const std::string& name, const std::string& extension)
        : m_path("/tmp/" + name + "." + std::to_string(getpid()) + extension)
    {}
    ~FuzzInputFile() { std::remove(m_path.c_str()); }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    const std::string& path() const { return m_path; }

    bool Write(const uint8_t* data, size_t size) const
    {
        FILE* file = std::fopen(m_path.c_str(), "wb");
        if (file == nullptr) {
            return false;
        }
        const bool written = std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && written;
    }

    // libFuzzer may end without running destructors of statics.
    void Remove() const { std::remove(m_path.c_str()); }

private:
    std::string m_path;
};
