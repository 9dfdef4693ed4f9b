#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "USBDebug.h"

// Sends the trace (standard error) to a file for the life of the object, the
// way VTPRO_DEBUG_FILE does, and gives back what was written.
class TraceCapture {
public:
    explicit TraceCapture(int flags) : m_path(make_path())
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        USBDebug_set_stream(m_path.c_str());
        USBDebug_set_flags(flags);
    }
    ~TraceCapture()
    {
        USBDebug_set_flags(0);
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        std::remove(m_path.c_str());
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::string text() const
    {
        std::fflush(stderr);
        std::ifstream in(m_path);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    static std::string make_path()
    {
        char name[] = "/tmp/vtpro_trace_XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) {
            close(fd);
        }
        return name;
    }

    std::string m_path;
    int m_saved = -1;
};
