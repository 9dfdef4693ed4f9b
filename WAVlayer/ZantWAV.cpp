#include "ZantWAV.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "ZantWAVState.h"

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
