// Imports 30 seconds of 44.1 kHz stereo into loop F of the third loop group
// (128 beat quarters) at the unit's 48 kHz, and on the same file times
// sndfile-resample with the same converter (medium-quality sinc). The
// "ratio" counter is our import's CPU time over the tool's (user and system
// time of the child process): what the reading, the whole-file buffers and
// the tempo check cost beyond the conversion. CPU time, not wall time, so
// that other work on the machine does not sway the figure.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/WAVlayer/SoxTool.h"
#include "CProgramFile.h"
#include "CSampleFile.h"
#include "WAVIO.h"

namespace {

double ThreadCPUSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// User and system time of every child waited for so far.
double ChildrenCPUSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class Fixture {
public:
    Fixture()
        : m_dir(soxtool::MakeTempDir()),
          m_input((m_dir / "thirty_seconds.wav").string()),
          m_output((m_dir / "resampled.wav").string())
    {
        // -6 dB keeps every sample inside full scale, so the tool never
        // needs a second, normalising pass.
        m_made = soxtool::Run({"sox", "-r", "44100", "-n", "-b", "16", "-c", "2", "-e", "signed-integer", m_input,
                               "synth", "30", "sine", "220", "sine", "330", "gain", "-6"}) == 0;
    }
    ~Fixture() { std::filesystem::remove_all(m_dir); }

    bool Made() const { return m_made; }
    const std::string& Input() const { return m_input; }
    const std::string& Output() const { return m_output; }

private:
    std::filesystem::path m_dir;
    std::string m_input;
    std::string m_output;
    bool m_made = false;
};

void BM_ImportIntoLoopFAgainstSndfileResample(benchmark::State& state)
{
    static Fixture fixture;
    if (!fixture.Made()) {
        state.SkipWithError("sox could not make the input file");
        return;
    }
    const uint16_t beatQuarters = CProgramFile::m_cnLoopLengths[2][5];
    const uint32_t bufferLength = CProgramFile::BufferLengthFor(beatQuarters);
    std::vector<short> memory(static_cast<size_t>(bufferLength) * 2);
    CSampleFile loop;
    loop.m_cInfo.m_wNumBeatQuarters = beatQuarters;
    loop.m_cInfo.m_dwBufferLength = bufferLength;
    loop.m_pSampleData = memory.data();

    double ours = 0.0;
    double reference = 0.0;
    for (auto _ : state) {
        const double start = ThreadCPUSeconds();
        const bool loaded = WAVIO(fixture.Input().c_str(), 96000.0f).Load(loop);
        const double imported = ThreadCPUSeconds();
        const double childrenBefore = ChildrenCPUSeconds();
        std::string progress;  // the tool's chatter, kept off the report
        const int tool = soxtool::Run(
            {"sndfile-resample", "-to", "48000", "-c", "1", "--no-normalize", fixture.Input(), fixture.Output()},
            &progress);
        const double toolTime = ChildrenCPUSeconds() - childrenBefore;
        if (!loaded || tool != 0) {
            state.SkipWithError("the import or sndfile-resample failed");
            return;
        }
        state.SetIterationTime(imported - start);
        ours += imported - start;
        reference += toolTime;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["sndfile_resample_ms"] = 1000.0 * reference / runs;
    state.counters["ratio"] = ours / reference;
    state.counters["frames"] = loop.m_cInfo.m_dwSampleLength;
}

BENCHMARK(BM_ImportIntoLoopFAgainstSndfileResample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
