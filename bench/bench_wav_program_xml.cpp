// Saving and loading a full program file (six loops filling the sample
// block, about 23.6 million characters of base64) against writing and
// reading the same number of bytes as a plain file. Both sides flush the
// written file to disk, as a save does before it replaces the old file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "CSampleMemoryAllocator.h"
#include "ZantWAV.h"

namespace {

class FullProgram {
public:
    FullProgram()
    {
        char pattern[] = "/tmp/vtpro_bench_XXXXXX";
        m_dir = mkdtemp(pattern);
        const stCustomGroup custom = {{2, 4, 33, 56, 128, 128}};
        m_program.Init(0, custom);
        m_program.SetLoopGroup(0, custom);
        CSampleMemoryAllocator allocator(m_program);
        allocator.Alloc(false, true);
        std::mt19937 random(1);
        for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
            CSampleFile& loop = m_program.GetSampleFile(n);
            loop.m_cInfo.m_ucEmpty = 0;
            loop.m_cInfo.m_dwSampleLength =
                static_cast<uint32_t>(CSampleMemoryAllocator::SliceFrames(custom.lengths[n]));
            for (uint32_t i = 0; i < loop.m_cInfo.m_dwSampleLength * 2; ++i) {
                loop.m_pSampleData[i] = static_cast<short>(random());
            }
            m_program.m_bLoopEmpty[n] = false;
        }
        m_program.m_bProgramEmpty = false;
    }
    ~FullProgram()
    {
        CSampleMemoryAllocator::FreeSampleData(m_program);
        std::filesystem::remove_all(m_dir);
    }

    const CProgramFile& Program() const { return m_program; }
    std::string Path(const char* name) const { return m_dir + "/" + name; }

private:
    std::string m_dir;
    CProgramFile m_program;
};

FullProgram& Shared()
{
    static FullProgram program;
    return program;
}

void BM_SaveAndLoadProgram(benchmark::State& state)
{
    const std::string path = Shared().Path("P-01.vtp");
    for (auto _ : state) {
        if (!ZantWAVSaveProgramXML(Shared().Program(), path.c_str())) {
            state.SkipWithError("save failed");
            break;
        }
        CProgramFile loaded;
        if (!ZantWAVLoadProgramXML(path.c_str(), loaded)) {
            state.SkipWithError("load failed");
            break;
        }
        CSampleMemoryAllocator::FreeSampleData(loaded);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}

// The reference: the program file's bytes written, flushed and read back.
void BM_PlainWriteAndRead(benchmark::State& state)
{
    const std::string source = Shared().Path("source.vtp");
    ZantWAVSaveProgramXML(Shared().Program(), source.c_str());
    std::vector<char> bytes(std::filesystem::file_size(source));
    std::vector<char> back(bytes.size());
    const std::string path = Shared().Path("plain.bin");
    for (auto _ : state) {
        const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written = write(out, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        fsync(out);
        close(out);
        const int in = open(path.c_str(), O_RDONLY);
        const bool read = ::read(in, back.data(), back.size()) == static_cast<ssize_t>(back.size());
        close(in);
        if (!written || !read) {
            state.SkipWithError("plain write or read failed");
            break;
        }
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

BENCHMARK(BM_PlainWriteAndRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveAndLoadProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
