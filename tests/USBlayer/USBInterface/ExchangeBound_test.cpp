// No exchange outlasts its bound, whatever the line keeps sending.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LinkRig.h"
#include "NullSerialisable.h"
#include "USBBridge.h"
#include "USBErrors.h"
#include "USBInterface.h"
#include "USBMessageTable.h"
#include "VirtualClock.h"

namespace {

// A line that sends `bytes` every half second of link time, after `first`
// once. It gives up after 200 minutes, so a link without a bound ends by
// silence instead of never.
class BabblingBridge : public USBBridge {
public:
    // Takes the clock it shares with the link, so the half-second pacing and the give-up point run
    // on the same virtual time the link waits on.
    BabblingBridge(std::shared_ptr<VirtualClock> clock, std::vector<unsigned char> first,
                   std::vector<unsigned char> bytes)
        : m_clock(std::move(clock)), m_first(std::move(first)), m_bytes(std::move(bytes))
    {}

    int open() override { return 0; }
    int close() override { return 0; }
    int usb_reset() override { return 0; }
    int purge() override { return 0; }
    int write(const unsigned char*, int size) override { return size; }
    const char* error_text() override { return ""; }
    // On the first read it returns `first` and starts the 500 ms pacing from that moment. After
    // that it returns `bytes` whenever the clock has reached m_next and is still before
    // GIVE_UP_MS, and returns 0 bytes otherwise. If `first` is empty, m_next starts at 0, so
    // `bytes` goes out on the first read. Example: `first` goes out at t=0, then `bytes` on the
    // first reads at or after 500, 1000 and 1500 ms.
    int read(unsigned char* buf, int) override
    {
        const std::vector<unsigned char>* send = nullptr;
        if (!m_first.empty()) {
            send = &m_first;
        } else if (m_clock->now_ms() >= m_next && m_clock->now_ms() < GIVE_UP_MS) {
            send = &m_bytes;
            m_next = m_clock->now_ms() + 500;
        }
        if (send == nullptr) {
            return 0;
        }
        const int n = static_cast<int>(send->size());
        std::copy(send->begin(), send->end(), buf);
        // m_first is cleared only after its bytes have been copied, because `send` points into it.
        if (send == &m_first) {
            m_next = m_clock->now_ms() + 500;
            m_first.clear();
        }
        return n;
    }

    // 200 minutes is 12,000,000 ms of link time.
    static constexpr long long GIVE_UP_MS = 200LL * 60 * 1000;

private:
    std::shared_ptr<VirtualClock> m_clock;
    std::vector<unsigned char> m_first;
    std::vector<unsigned char> m_bytes;
    long long m_next = 0;
};

// The unit's flash usage answer with sequence number 0, as on the line.
std::vector<unsigned char> UsageFrame()
{
    // The checksum byte at index 7 is still 0 when checksum() runs over the frame; it is then
    // overwritten with the result cast to a byte.
    std::vector<unsigned char> frame = {USBInterface::STX, 0, RESP_FLASH_USAGE_PERCENT, 37, 0, 0, 0, 0,
                                        USBInterface::ETX};
    frame[7] = static_cast<unsigned char>(USBInterface::checksum(frame.data()));
    return frame;
}

// One misbehaving line: what it sends once, what it repeats every half second, and how many frames
// the responder must have taken by the time the exchange gives up.
struct BoundCase {
    const char* name;
    std::vector<unsigned char> first;
    std::vector<unsigned char> every_half_second;
    size_t answers;  // frames the responder took
};

class ExchangeBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(ExchangeBound, EndsWithANamedErrorOnceNothingMovesForAMinute)
{
    const BoundCase& c = GetParam();
    auto clock = std::make_shared<VirtualClock>();
    USBInterface link(std::make_unique<BabblingBridge>(clock, c.first, c.every_half_second), clock);
    ASSERT_EQ(link.open(), 0);
    link.encode(REQ_FLASH_USAGE_PERCENT, 0, 0, Serialisable::Null, false);
    RecordingResponder responder(RESP_FLASH_USAGE_PERCENT);

    // transact must return EXCHANGE_TIMEOUT and leave the matching error text behind.
    EXPECT_EQ(link.transact(responder), EXCHANGE_TIMEOUT);
    EXPECT_STREQ(USBErrors_get_error_string(), "EXCHANGE_TIMEOUT");
    // In RepeatedAnswer the same sequence-0 frame keeps arriving, yet only one frame may reach the
    // responder.
    EXPECT_EQ(responder.frames.size(), c.answers);
    // Limits how long the link waited to at most one second past STALL_LIMIT_S. That is far below
    // the bridge's give-up at 200 minutes, so the link ended the exchange, not the bridge falling
    // silent.
    EXPECT_LE(clock->now_ms(), (USBInterface::STALL_LIMIT_S + 1) * 1000LL);
}

// StrayByte sends a lone zero byte, RepeatedAnswer repeats one complete answer, and BrokenFrames
// keeps starting frames that never finish.
const BoundCase kBoundCases[] = {
    {"StrayByte", {}, {0x00}, 0},
    {"RepeatedAnswer", UsageFrame(), UsageFrame(), 1},
    {"BrokenFrames", {}, {USBInterface::STX, 0x00, 0x01}, 0},
};

INSTANTIATE_TEST_SUITE_P(Lines, ExchangeBound, ::testing::ValuesIn(kBoundCases),
                         [](const ::testing::TestParamInfo<BoundCase>& info) { return info.param.name; });

// A unit that keeps the exchange moving for ever (a new answer every half
// second) is still stopped at the overall bound.
TEST(ExchangeBoundOverall, AnExchangeThatKeepsMovingStopsAtTheOverallLimit)
{
    auto clock = std::make_shared<VirtualClock>();
    // Every frame a new sequence number: each one is taken.
    class Counting : public USBBridge {
    public:
        explicit Counting(std::shared_ptr<VirtualClock> c) : m_clock(std::move(c)) {}
        int open() override { return 0; }
        int close() override { return 0; }
        int usb_reset() override { return 0; }
        int purge() override { return 0; }
        int write(const unsigned char*, int size) override { return size; }
        const char* error_text() override { return ""; }
        int read(unsigned char* buf, int) override
        {
            // Sends at most one frame per 500 ms of link time, and falls silent at the same
            // give-up time as BabblingBridge.
            if (m_clock->now_ms() < m_next || m_clock->now_ms() >= BabblingBridge::GIVE_UP_MS) {
                return 0;
            }
            m_next = m_clock->now_ms() + 500;
            unsigned char frame[9] = {
                USBInterface::STX, static_cast<unsigned char>(m_seq), RESP_ERASE_ALL, 10, 0, 0, 0, 0,
                USBInterface::ETX};
            frame[7] = static_cast<unsigned char>(USBInterface::checksum(frame));
            // Sequence numbers run 0..127 and then wrap, so each frame differs from the one before
            // it and every one is taken.
            m_seq = (m_seq + 1) & 0x7F;
            int n = 0;
            // Interior bytes in the ESC..RESET range are escaped as ESC followed by the byte with
            // its top bit cleared. The opening STX (n is 0) and the closing ETX (n is at least 8
            // by then) stay bare.
            for (unsigned char byte : frame) {
                if (byte >= USBInterface::ESC && byte <= USBInterface::RESET && n > 0 && n < 8) {
                    buf[n++] = USBInterface::ESC;
                    byte &= 0x7F;
                }
                buf[n++] = byte;
            }
            return n;
        }

    private:
        std::shared_ptr<VirtualClock> m_clock;
        long long m_next = 0;
        int m_seq = 0;
    };
    USBInterface link(std::make_unique<Counting>(clock), clock);
    ASSERT_EQ(link.open(), 0);
    link.encode(REQ_ERASE_ALL, 0, 0, Serialisable::Null, false);
    RecordingResponder responder(RESP_ERASE_ALL);
    EXPECT_EQ(link.transact(responder), EXCHANGE_TIMEOUT);
    // At one frame per 500 ms, more than 1000 taken frames means the exchange kept going past 500
    // s of link time.
    EXPECT_GT(responder.frames.size(), 1000u);
    EXPECT_LE(clock->now_ms(), (USBInterface::EXCHANGE_LIMIT_S + 1) * 1000LL);
    // The clock must stop within one second after EXCHANGE_LIMIT_S, so the overall bound ended the
    // exchange, not the bridge's give-up.
    EXPECT_GE(clock->now_ms(), USBInterface::EXCHANGE_LIMIT_S * 1000LL);
}

}  // namespace
