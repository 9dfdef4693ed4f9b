// Feeds arbitrary documents to the program file loader through a real file,
// as the program meets them in a playlist folder. What loads must save, and
// what is saved must load again: a save the reader refuses is lost work.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CSampleMemoryAllocator.h"
#include "FuzzInputFile.h"
#include "ZantWAV.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzInputFile input("fuzz_wav_program_xml", ".vtp");
    static const FuzzInputFile saved("fuzz_wav_program_xml_saved", ".vtp");
    if (!input.Write(data, size)) {
        return 0;
    }
    const std::string& path = input.path();

    CProgramFile program;
    if (ZantWAVLoadProgramXML(path.c_str(), program)) {
        if (!ZantWAVSaveProgramXML(program, saved.path().c_str())) {
            std::fprintf(stderr, "a loaded program was not saved: %s\n", ZantWAVGetLastError());
            std::abort();
        }
        CProgramFile again;
        if (!ZantWAVLoadProgramXML(saved.path().c_str(), again)) {
            std::fprintf(stderr, "a saved program did not load: %s\n", ZantWAVGetLastError());
            std::abort();
        }
        CSampleMemoryAllocator::FreeSampleData(again);
        CSampleMemoryAllocator::FreeSampleData(program);
        saved.Remove();
    }
    CSampleFile loop;
    if (ZantWAVLoadSampleXML(path.c_str(), loop)) {
        delete[] loop.m_pSampleData;
    }
    return 0;
}
