// Feeds arbitrary documents to the program file loader through a real file,
// as the program meets them in a playlist folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "CSampleMemoryAllocator.h"
#include "ZantWAV.h"

namespace {

// The file each input is written to; removed when the run ends.
struct ScratchFile {
    ScratchFile() : path("/tmp/fuzz_wav_program_xml." + std::to_string(getpid()) + ".vtp") {}
    ~ScratchFile() { unlink(path.c_str()); }
    std::string path;
};

const std::string& ScratchPath()
{
    static const ScratchFile file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = ScratchPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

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
