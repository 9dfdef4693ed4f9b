// A full program written to the emulated unit and read back, against a plain
// copy of the same sample bytes. Both sides of the line are in this process,
// so the time is the CPU cost of the whole exchange: the PC's messages and
// framing, the unit's framing and answers, on virtual time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "CProgramFile.h"
#include "CSampleMemoryAllocator.h"
#include "EmulatedBridge.h"
#include "EmulatedUnit.h"
#include "USBDelegate.h"
#include "UnitProgramHandler.h"
#include "VirtualClock.h"

namespace {

// Six loops adding up to 351 beat quarters, each at its full buffer: the
// largest program the block holds.
const stCustomGroup kLargest{{32, 32, 64, 64, 64, 95}};

struct Laid {
    explicit Laid(uint8_t (*fill)(int, size_t)) : program(7), memory(program)
    {
        program.Init(0, kLargest);
        program.SetLoopGroup(0, kLargest);
        memory.Alloc(false, false);
        for (int n = 0; n < 6; ++n) {
            CSampleInfo& info = program.GetSampleFile(n).m_cInfo;
            info.m_ucEmpty = 0;
            program.SetSampleEmpty(n, false);
            uint8_t* bytes = reinterpret_cast<uint8_t*>(program.GetSampleFile(n).m_pSampleData);
            for (size_t i = 0; i < size_t(info.m_dwSampleLength) * 4; ++i) {
                bytes[i] = fill(n, i);
            }
        }
    }
    uint64_t Bytes() const
    {
        uint64_t total = 0;
        for (int n = 0; n < 6; ++n) {
            total += uint64_t(program.GetSampleFile(n).m_cInfo.m_dwSampleLength) * 4;
        }
        return total;
    }
    CProgramFile program;
    CSampleMemoryAllocator memory;
};

// Plain bytes go as they are; control bytes are doubled by stuffing.
uint8_t Plain(int loop, size_t at)
{
    return static_cast<uint8_t>((at * 13 + loop) % 0xF0);
}
uint8_t Control(int loop, size_t)
{
    return static_cast<uint8_t>(0xF0 + loop);
}

void SetCounters(benchmark::State& state, uint64_t bytes)
{
    const double megabytes = double(bytes) * double(state.iterations()) / 1e6;
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    state.counters["MB_moved"] = megabytes;
    // CPU seconds per megabyte moved.
    state.counters["cpu_per_MB"] =
        benchmark::Counter(megabytes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CopyReference(benchmark::State& state)
{
    Laid source(Plain);
    Laid target(Plain);
    const uint64_t bytes = source.Bytes();
    for (auto _ : state) {
        // Out to the unit and back: two copies of every byte.
        for (int pass = 0; pass < 2; ++pass) {
            std::memcpy(target.program.GetSampleFile(0).m_pSampleData, source.program.GetSampleFile(0).m_pSampleData,
                        CSampleMemoryAllocator::BLOCK_BYTES);
        }
        benchmark::ClobberMemory();
    }
    SetCounters(state, 2 * bytes);
}
BENCHMARK(BM_CopyReference)->Unit(benchmark::kMillisecond);

void BM_WriteAndReadProgram(benchmark::State& state)
{
    Laid source(state.range(0) ? Control : Plain);
    Laid target(Plain);
    auto clock = std::make_shared<VirtualClock>();
    auto unit = std::make_shared<EmulatedUnit>();
    UnitProgramHandler programs;
    unit->set_handler(&programs);
    USBDelegate device(std::make_unique<EmulatedBridge>(unit, clock), clock);
    device.Open();
    device.Reset();
    if (!device.ResetDevice()) {
        state.SkipWithError("the emulated unit did not answer");
        return;
    }
    for (auto _ : state) {
        if (!device.SendProgram(source.program, 63) || !device.GetProgram(7, target.program, 63)) {
            state.SkipWithError("transfer failed");
            return;
        }
    }
    for (int n = 0; n < 6; ++n) {
        const CSampleFile& a = source.program.GetSampleFile(n);
        if (std::memcmp(target.program.GetSampleFile(n).m_pSampleData, a.m_pSampleData,
                        size_t(a.m_cInfo.m_dwSampleLength) * 4) != 0) {
            state.SkipWithError("read back differs");
        }
    }
    SetCounters(state, 2 * source.Bytes());
}
// 0: sample bytes that go as they are; 1: every byte a control byte.
BENCHMARK(BM_WriteAndReadProgram)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
