// Feeds arbitrary documents to the program file loader through a real file,
// as the program meets them in a playlist folder.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "CSampleMemoryAllocator.h"
#include "FuzzInputFile.h"
#include "ZantWAV.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzInputFile input("fuzz_wav_program_xml", ".vtp");
    if (!input.Write(data, size)) {
        return 0;
    }
    const std::string& path = input.path();

    CProgramFile program;
    if (ZantWAVLoadProgramXML(path.c_str(), program)) {
        CSampleMemoryAllocator::FreeSampleData(program);
    }
    CSampleFile loop;
    if (ZantWAVLoadSampleXML(path.c_str(), loop)) {
        delete[] loop.m_pSampleData;
    }
    return 0;
}
