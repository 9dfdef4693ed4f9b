// Throughput of the link's framing against a plain copy of the same bytes:
// building and stuffing a full data packet frame, and checking and unstuffing
// one as received.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "Serialisable.h"
#include "USBBridge.h"
#include "USBInterface.h"
#include "USBMessageTable.h"
#include "UnitFrameCodec.h"
#include "VirtualClock.h"

namespace {

constexpr int kPacketBytes = 3962;  // the largest data packet sent

std::vector<unsigned char> SampleBytes()
{
    // A fixed seed, so every benchmark and every run works on the same bytes.
    std::mt19937 random(7);
    std::vector<unsigned char> bytes(kPacketBytes);
    for (auto& byte : bytes)
        byte = static_cast<unsigned char>(random());
    return bytes;
}

// A bridge that accepts every write in full and never returns data, so only the framing code is
// timed.
class NoBridge : public USBBridge {
public:
    int open() override { return 0; }
    int close() override { return 0; }
    int usb_reset() override { return 0; }
    int purge() override { return 0; }
    int read(unsigned char*, int) override { return 0; }
    int write(const unsigned char*, int size) override { return size; }
    const char* error_text() override { return ""; }
};

// Packet keeps a reference to the vector, which must outlive it; in BM_Encode the source vector
// does.
class Packet : public Serialisable {
public:
    explicit Packet(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}
    int serialise(unsigned char* dst) override
    {
        // The destination must hold the whole packet, kPacketBytes bytes.
        std::memcpy(dst, m_bytes.data(), m_bytes.size());
        return static_cast<int>(m_bytes.size());
    }

private:
    const std::vector<unsigned char>& m_bytes;
};

void BM_Memcpy(benchmark::State& state)
{
    const auto source = SampleBytes();
    std::vector<unsigned char> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    // Only payload bytes are counted, not the stuffed frame's, so the rate compares directly with
    // the plain copy.
    state.SetBytesProcessed(state.iterations() * kPacketBytes);
}
BENCHMARK(BM_Memcpy);

void BM_Encode(benchmark::State& state)
{
    const auto source = SampleBytes();
    Packet packet(source);
    USBInterface link(std::make_unique<NoBridge>(), std::make_shared<VirtualClock>());
    for (auto _ : state) {
        benchmark::DoNotOptimize(link.encode(DATA_PACKET, 0, 0, packet, false));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPacketBytes);
}
BENCHMARK(BM_Encode);

// Frames are unstuffed in place, so each round first puts the received bytes
// back: the time includes that one copy.
void BM_Validate(benchmark::State& state)
{
    UnitFrame frame;
    frame.id = DATA_PACKET;
    frame.payload = SampleBytes();
    // The wire frame is built once, outside the timed loop, with the codec's body then stuff.
    const auto wire = UnitFrameCodec::stuff(UnitFrameCodec::body(frame, 0));
    USBInterface link(std::make_unique<NoBridge>(), std::make_shared<VirtualClock>());
    for (auto _ : state) {
        std::memcpy(link.rxbuf.data(), wire.data(), wire.size());
        link.rxlen = static_cast<int>(wire.size());
        // rxlen and rxraw are set afresh each round as well, so every validate starts from the
        // same state.
        link.rxraw = 0;
        benchmark::DoNotOptimize(link.validate());
    }
    state.SetBytesProcessed(state.iterations() * kPacketBytes);
}
BENCHMARK(BM_Validate);

}  // namespace

BENCHMARK_MAIN();
