#include "ZantWAV.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "ZantWAVState.h"

#include <libxml/parser.h>

#include "CSampleMemoryAllocator.h"
#include "XMLIO.h"

float samplerate = std::numeric_limits<float>::quiet_NaN();
char WAVError[128] = "";

float ZantWAVEffectiveSampleRate()
{
    return std::isnan(samplerate) ? 96000.0f : samplerate;
}

void ZantWAVClearError()
{
    WAVError[0] = '\0';
}

void ZantWAVSetError(const char* text)
{
    std::snprintf(WAVError, sizeof WAVError, "%s", text ? text : "");
}

namespace {

__attribute__((constructor)) void OnLibraryLoaded()
{
    std::fputs("ZantWAV.dll is loaded\n", stderr);
    // Once for the process; libxml2's global state is never torn down
    // behind another user's back.
    xmlInitParser();
}

__attribute__((destructor)) void OnLibraryFreed()
{
    std::fputs("ZantWAV.dll is freed\n", stderr);
}

}  // namespace

extern "C" {

void ZantWAVSetSampleRate(float rate)
{
    samplerate = rate;
}

const char* ZantWAVGetLastError()
{
    return WAVError;
}

}  // extern "C"

// Program and loop files.
namespace {

const double OBJECT_VERSION = 1.0;

// Loads the program file at path, applies change and writes it back; the
// file is rewritten only when it was read and the change was accepted.
template <typename Change>
bool RewriteProgramXML(const char* path, Change change)
{
    ZantWAVClearError();
    XMLIO io(path);
    io.SetObjectVersion(OBJECT_VERSION);
    CProgramFile program;
    if (!io.Load(program)) {
        return false;
    }
    bool written = false;
    if (change(program)) {
        written = io.Save(program);
    }
    CSampleMemoryAllocator::FreeSampleData(program);
    return written;
}

bool CheckLoopIndex(int n)
{
    if (n < 0 || n >= CProgramFile::NUM_LOOPS) {
        char text[sizeof WAVError];
        std::snprintf(text, sizeof text, "Error: loop %d is not 0 to 5", n);
        ZantWAVSetError(text);
        return false;
    }
    return true;
}

}  // namespace

extern "C" {

bool ZantWAVLoadProgramXML(const char* path, CProgramFile& program)
{
    ZantWAVClearError();
    XMLIO io(path);
    io.SetObjectVersion(OBJECT_VERSION);
    return io.Load(program);
}

bool ZantWAVSaveProgramXML(const CProgramFile& program, const char* path)
{
    ZantWAVClearError();
    XMLIO io(path);
    io.SetObjectVersion(OBJECT_VERSION);
    return io.Save(program);
}

bool ZantWAVLoadSampleXML(const char* path, CSampleFile& loop)
{
    ZantWAVClearError();
    XMLIO io(path);
    io.SetObjectVersion(OBJECT_VERSION);
    return io.Load(loop);
}

bool ZantWAVSaveSampleXML(const CSampleFile& loop, const char* path)
{
    ZantWAVClearError();
    XMLIO io(path);
    io.SetObjectVersion(OBJECT_VERSION);
    return io.Save(loop);
}

bool ZantWAVUpdateProgramXML(const char* path, const CSampleInfo& info)
{
    return RewriteProgramXML(path, [&info](CProgramFile& program) {
        if (!CheckLoopIndex(info.m_wID)) {
            return false;
        }
        CSampleInfo& loop = program.GetSampleFile(info.m_wID).m_cInfo;
        // The whole name field, zero filled after the name.
        std::memset(loop.m_szLoopName, 0, sizeof loop.m_szLoopName);
        std::memcpy(loop.m_szLoopName, info.m_szLoopName, strnlen(info.m_szLoopName, sizeof info.m_szLoopName));
        loop.m_wSync = info.m_wSync;
        loop.m_wVolume = info.m_wVolume;
        const uint8_t changed = CSampleInfo::CONFIG_AUTOPLAY | CSampleInfo::CONFIG_MODE_MASK;
        loop.m_ucConfig = static_cast<uint8_t>((loop.m_ucConfig & ~changed) | (info.m_ucConfig & changed));
        return true;
    });
}

bool ZantWAVEraseSampleXML(const char* path, int loop)
{
    return RewriteProgramXML(path, [loop](CProgramFile& program) {
        if (!CheckLoopIndex(loop)) {
            return false;
        }
        program.EraseSample(loop);
        return true;
    });
}

bool ZantWAVSetProgramNumberXML(const char* path, int number)
{
    return RewriteProgramXML(path, [number](CProgramFile& program) {
        program.SetProgramNumber(number);
        return true;
    });
}

}  // extern "C"
