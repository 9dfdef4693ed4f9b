// Reading a program file's records without its samples must accept and
// refuse exactly what the full load does, and give the same records.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CSampleMemoryAllocator.h"
#include "FuzzInputFile.h"
#include "ZantWAV.h"

namespace {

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
    static const FuzzInputFile input("fuzz_wav_program_records_xml", ".vtp");
    if (!input.Write(data, size)) {
        return 0;
    }
    const std::string& path = input.path();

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
