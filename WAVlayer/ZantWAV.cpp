#include "ZantWAV.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <new>

#include "WAVIO.h"
#include "ZantWAVState.h"

#include <libxml/parser.h>

#include "CSampleMemoryAllocator.h"
#include "XMLIO.h"

float samplerate = std::numeric_limits<float>::quiet_NaN();
thread_local char WAVError[128] = "";

float ZantWAVEffectiveSampleRate()
{
    // The rate comes from the unit over the wire; one that no unit could
    // report (audio rates outside 8 to 192 kHz, infinities, NaN) counts as
    // unknown rather than steering the converter.
    const float lowest = 16000.0f;
    const float highest = 384000.0f;
    if (!std::isfinite(samplerate) || samplerate < lowest || samplerate > highest) {
        return 96000.0f;
    }
    return samplerate;
}

void ZantWAVClearError()
{
    WAVError[0] = '\0';
}

bool ZantWAVRefuse(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(WAVError, sizeof WAVError, format, args);
    va_end(args);
    return false;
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

namespace {

// Nothing thrown inside the library crosses its C interface: running out of
// memory, anywhere, is a failure with a message like any other.
template <typename Work>
bool Guarded(Work work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return ZantWAVRefuse("Error: out of memory");
    } catch (const std::exception& e) {
        return ZantWAVRefuse("Error: %s", e.what());
    }
}

}  // namespace

// Program and loop files.
namespace {

const double OBJECT_VERSION = 1.0;

// Loads the program file at path, applies change and writes it back; the
// file is rewritten only when it was read and the change was accepted.
template <typename Change>
bool RewriteProgramXML(const char* path, Change change)
{
    ZantWAVClearError();
    return Guarded([&] {
        XMLIO io(path);
        io.SetObjectVersion(OBJECT_VERSION);
        CProgramFile program;
        if (!io.Load(program)) {
            return false;
        }
        bool written = false;
        try {
            written = change(program) && io.Save(program);
        } catch (...) {
            CSampleMemoryAllocator::FreeSampleData(program);
            throw;
        }
        CSampleMemoryAllocator::FreeSampleData(program);
        return written;
    });
}

bool CheckLoopIndex(int n)
{
    if (n < 0 || n >= CProgramFile::NUM_LOOPS) {
        return ZantWAVRefuse("Error: loop %d is not 0 to 5", n);
    }
    return true;
}

bool CheckProgramNumber(int number)
{
    if (number < 0 || number > CProgramFile::MAX_PROGRAM) {
        return ZantWAVRefuse("Error: program number %d is not 0 to %d", number, int(CProgramFile::MAX_PROGRAM));
    }
    return true;
}

// One load or save of a program or loop file.
template <typename Work>
bool WithXMLIO(const char* path, bool recordsOnly, Work work)
{
    ZantWAVClearError();
    return Guarded([&] {
        XMLIO io(path);
        io.SetObjectVersion(OBJECT_VERSION);
        io.SetRecordsOnly(recordsOnly);
        return work(io);
    });
}

}  // namespace

extern "C" {

bool ZantWAVLoadProgramXML(const char* path, CProgramFile& program)
{
    return WithXMLIO(path, false, [&](XMLIO& io) { return io.Load(program); });
}

bool ZantWAVLoadProgramRecordsXML(const char* path, CProgramFile& program)
{
    return WithXMLIO(path, true, [&](XMLIO& io) { return io.Load(program); });
}

bool ZantWAVSaveProgramXML(const CProgramFile& program, const char* path)
{
    return WithXMLIO(path, false, [&](XMLIO& io) { return io.Save(program); });
}

bool ZantWAVLoadSampleXML(const char* path, CSampleFile& loop)
{
    return WithXMLIO(path, false, [&](XMLIO& io) { return io.Load(loop); });
}

bool ZantWAVSaveSampleXML(const CSampleFile& loop, const char* path)
{
    return WithXMLIO(path, false, [&](XMLIO& io) { return io.Save(loop); });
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
        if (!CheckProgramNumber(number)) {
            return false;
        }
        program.SetProgramNumber(number);
        return true;
    });
}

}  // extern "C"

// WAV import, export, analysis and the sync offset of loops read from the
// unit.

namespace {

// The loop's frames as far as its buffer holds them: a SampleLength that
// claims more than BufferLength must not move memory beyond the buffer.
uint32_t HeldFrames(const CSampleInfo& info)
{
    return std::min(info.m_dwSampleLength, info.m_dwBufferLength);
}

// Sync and BeatClock count eighths of a beat quarter. Worked in 64 bits so
// that large values cannot overflow, and brought into [0, n) in one step.
uint64_t SyncOffsetFrames(const CSampleInfo& info, uint32_t n)
{
    const int64_t step = n / info.m_wNumBeatQuarters;
    const int64_t offset =
        (-static_cast<int64_t>(info.m_dwBeatClock) * step) / 8 + (static_cast<int64_t>(info.m_wSync) * step) / 8;
    const int64_t length = n;
    return static_cast<uint64_t>(((offset % length) + length) % length);
}

}  // namespace

extern "C" {

bool ZantWAVIsWAVFile(const char* path)
{
    // These two leave the last-error text alone, a failure included.
    try {
        return path && WAVIO(path, ZantWAVEffectiveSampleRate()).IsWAV();
    } catch (const std::exception&) {
        return false;
    }
}

bool ZantWAVAnalyseWAVFile(const char* path, float out[8])
{
    try {
        return path && out && WAVIO(path, ZantWAVEffectiveSampleRate()).Analyse(out);
    } catch (const std::exception&) {
        return false;
    }
}

bool ZantWAVLoadSampleWAV(const char* path, CSampleFile& loop)
{
    ZantWAVClearError();
    if (!path) {
        return ZantWAVRefuse("Failed to open WAV file");
    }
    return Guarded([&] { return WAVIO(path, ZantWAVEffectiveSampleRate()).Load(loop); });
}

bool ZantWAVSaveSampleWAV(const CSampleFile& loop, const char* path)
{
    ZantWAVClearError();
    if (!path) {
        return ZantWAVRefuse("Failed to create WAV data");
    }
    return Guarded([&] { return WAVIO(path, ZantWAVEffectiveSampleRate()).Save(loop); });
}

bool ZantWAVApplySyncOffset(CSampleFile& loop)
{
    CSampleInfo& info = loop.m_cInfo;
    const uint32_t n = HeldFrames(info);
    if (info.m_wNumBeatQuarters == 0 || n == 0 || !loop.m_pSampleData) {
        return false;
    }
    // The frame at the offset becomes the first; rotating by whole frames
    // in place keeps each stereo pair together and needs no work copy.
    const uint64_t offset = SyncOffsetFrames(info, n);
    short* first = loop.m_pSampleData;
    std::rotate(first, first + offset * 2, first + static_cast<uint64_t>(n) * 2);
    info.m_wSync = 0;
    info.m_dwBeatClock = 0;
    return true;
}

}  // extern "C"
