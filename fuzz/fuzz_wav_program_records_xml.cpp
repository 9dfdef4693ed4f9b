// Reading a program file's records without its samples must accept and
// refuse exactly what the full load does, and give the same records.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CSampleMemoryAllocator.h"
#include "ZantWAV.h"

namespace {

struct ScratchFile {
    ScratchFile() : path("/tmp/fuzz_wav_program_records_xml." + std::to_string(getpid()) + ".vtp") {}
    ~ScratchFile() { unlink(path.c_str()); }
    std::string path;
};

const std::string& ScratchPath()
{
    static const ScratchFile file;
    return file.path;
}

// The program's head and its six loop records as the unit would get them.
std::string Records(const CProgramFile& program)
{
    std::string bytes;
    char head[64];
    std::snprintf(head, sizeof head, "%d %d %d", program.m_nProgramNumber, program.m_nLoopGroup,
                  program.m_bProgramEmpty);
    bytes += head;
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        unsigned char record[CSampleInfo::RECORD_LENGTH] = {};
        unsigned char* p = record;
        program.SerialiseSample(n, p);
        bytes.append(reinterpret_cast<const char*>(record), sizeof record);
        bytes += program.m_bLoopEmpty[n] ? '1' : '0';
    }
    return bytes;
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

    CProgramFile full;
    const bool fullRead = ZantWAVLoadProgramXML(path.c_str(), full);
    const std::string fullError = ZantWAVGetLastError();
    CProgramFile records;
    const bool recordsRead = ZantWAVLoadProgramRecordsXML(path.c_str(), records);
    if (fullRead != recordsRead || fullError != ZantWAVGetLastError()) {
        std::abort();
    }
    if (fullRead && Records(full) != Records(records)) {
        std::abort();
    }
    for (const CSampleFile& loop : records.m_cSampleFiles) {
        if (loop.m_pSampleData != nullptr) {
            std::abort();
        }
    }
    CSampleMemoryAllocator::FreeSampleData(full);
    return 0;
}
