// Arbitrary bytes from the PC into the emulated unit, which must neither
// crash nor grow without bound, and keeps answering.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "EmulatedUnit.h"
#include "UnitMessageHandler.h"

namespace {

// Answers every message with a 0xD3 frame that echoes at most the first 8 payload bytes, queued
// with the value prog % 3 * 100, so answers queued with 0, 100 and 200 interleave.
class Answering : public UnitMessageHandler {
public:
    void on_message(EmulatedUnit& unit, const UnitFrame& frame) override
    {
        UnitFrame answer;
        answer.id = 0xD3;
        answer.payload.assign(frame.payload.begin(),
                              frame.payload.begin() + (frame.payload.size() > 8 ? 8 : frame.payload.size()));
        unit.queue_frame(answer, frame.prog % 3 * 100);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EmulatedUnit unit;
    Answering handler;
    unit.set_handler(&handler);
    std::vector<uint8_t> out(4096);
    long long now = 0;
    size_t pos = 0;
    while (pos < size) {
        // Each step reads a control byte that gives a piece of 1 to 61 bytes, clamped to what
        // remains, and advances the time by that byte % 97.
        const size_t piece = 1 + data[pos] % 61;
        const size_t count = pos + 1 + piece <= size ? piece : size - pos - 1;
        unit.receive(data + pos + 1, count, now);
        now += data[pos] % 97;
        unit.transmit(out.data(), out.size(), now);
        pos += 1 + count;
    }
    // The extra transmits, 100 apart, run well past the largest queue value of 200, so any queued
    // answers can still go out.
    for (int i = 0; i < 20; ++i) {
        now += 100;
        unit.transmit(out.data(), out.size(), now);
    }
    return 0;
}
