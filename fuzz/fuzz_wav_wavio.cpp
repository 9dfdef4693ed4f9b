// Feeds arbitrary bytes, written to a file, to the WAV reader's test,
// analysis and import, at the unit's usual rate and at a rate that makes
// every import go through the converter.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CProgramFile.h"
#include "CSampleFile.h"
#include "FuzzInputFile.h"
#include "WAVIO.h"

namespace {

const FuzzInputFile& Input()
{
    static const FuzzInputFile input("fuzz_wav_wavio", ".wav");
    return input;
}

const char* InputPath()
{
    return Input().path().c_str();
}

void Import(float rate, uint16_t beatQuarters)
{
    // Memory of exactly BufferLength frames: the sanitizer sees any write
    // past the loop.
    std::vector<short> memory(static_cast<size_t>(CProgramFile::BufferLengthFor(beatQuarters)) * 2);
    CSampleFile loop;
    loop.m_cInfo.m_wNumBeatQuarters = beatQuarters;
    loop.m_cInfo.m_dwBufferLength = CProgramFile::BufferLengthFor(beatQuarters);
    loop.m_pSampleData = memory.data();
    if (WAVIO(InputPath(), rate).Load(loop) && loop.m_cInfo.m_dwSampleLength > loop.m_cInfo.m_dwBufferLength) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Input().Write(data, size)) {
        return 0;
    }
    WAVIO(InputPath(), 96000.0f).IsWAV();
    float out[8];
    WAVIO(InputPath(), 96000.0f).Analyse(out);
    // One beat quarter takes the short seeds' tempo, four the longer ones'.
    Import(96000.0f, 1);
    Import(88200.0f, 1);
    Import(96000.0f, 4);
    // Removed each time: libFuzzer ends without running exit handlers.
    Input().Remove();
    return 0;
}
