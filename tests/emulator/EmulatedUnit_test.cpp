/*
 * Drives the emulated unit's link layer by passing PC-side bytes to receive and reading its
 * replies from transmit, with time given explicitly through the fixture's now counter. Expected
 * bytes come from UnitFrameCodec, the same encoder the tests use to build frames. The Echo handler
 * answers each frame with id 0x63 by queueing one with id 0xD3 and the same prog. That lets tests
 * check the order of acknowledgements and answers, and Echo also counts link resets. Every test
 * starts after the two-byte reset exchange in SetUp.
 */
#include "EmulatedUnit.h"

#include <gtest/gtest.h>

#include "UnitFrameCodec.h"
#include "UnitMessageHandler.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Codec = UnitFrameCodec;

UnitFrame Frame(uint8_t id, uint8_t prog = 0)
{
    UnitFrame frame;
    frame.id = id;
    frame.prog = prog;
    return frame;
}

Bytes Wire(const UnitFrame& frame, int seq)
{
    // The sequence number comes from the argument; stuff then escapes the encoded body for the
    // wire.
    return Codec::stuff(Codec::body(frame, seq));
}

class Echo : public UnitMessageHandler {
public:
    void on_message(EmulatedUnit& unit, const UnitFrame& frame) override
    {
        if (frame.id == 0x63) {
            unit.queue_frame(Frame(0xD3, frame.prog));
        }
    }
    void on_link_reset(EmulatedUnit&) override { ++resets; }
    int resets = 0;
};

class EmulatedUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unit.set_handler(&echo);
        Send({0xF5, 0x09});
        // This exchange is the one link reset Echo has already counted when a test begins.
        ASSERT_EQ(Take(), (Bytes{0xF5, 0x09}));
    }
    void Send(const Bytes& bytes) { unit.receive(bytes.data(), bytes.size(), now); }
    Bytes Take()
    {
        // At most 64,000 bytes per read; transmit returns how many it wrote.
        Bytes out(64000);
        out.resize(unit.transmit(out.data(), out.size(), now));
        return out;
    }
    static Bytes Join(std::initializer_list<Bytes> parts)
    {
        Bytes all;
        for (const Bytes& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    EmulatedUnit unit;
    Echo echo;
    long long now = 0;
};

TEST_F(EmulatedUnitTest, AcknowledgesAndAnswersInSequence)
{
    Send(Wire(Frame(0x63, 1), 0));
    // The ACK for the PC's frame 0 comes before the answer, which the unit numbers from its own
    // sequence, also starting at 0.
    EXPECT_EQ(Take(), Join({Codec::control(Codec::ACK, 0), Wire(Frame(0xD3, 1), 0)}));
    // The answer must be acknowledged before the unit sends the next one.
    Send(Codec::control(Codec::ACK, 0));
    Send(Wire(Frame(0x63, 2), 1));
    EXPECT_EQ(Take(), Join({Codec::control(Codec::ACK, 1), Wire(Frame(0xD3, 2), 1)}));
    EXPECT_EQ(unit.accepted().size(), 2u);
    EXPECT_EQ(echo.resets, 1);
}

TEST_F(EmulatedUnitTest, RepeatIsAcknowledgedButNotPassedOn)
{
    Send(Wire(Frame(0x63), 0));
    Take();
    Send(Wire(Frame(0x63), 0));
    // A repeat of the sequence number just accepted is acknowledged again but not passed to the
    // handler, so no second answer follows.
    EXPECT_EQ(Take(), Codec::control(Codec::ACK, 0));
    EXPECT_EQ(unit.accepted().size(), 1u);
    EXPECT_EQ(unit.stats().pc_repeats, 1);
}

TEST_F(EmulatedUnitTest, OutOfSequenceOrBrokenFramesGetANakForTheExpectedNumber)
{
    Send(Wire(Frame(0x63), 3));
    EXPECT_EQ(Take(), Codec::control(Codec::NAK, 0));
    Bytes broken = Wire(Frame(0x63), 0);
    // Flipping one bit in the byte before the last spoils the frame without changing its length.
    broken[broken.size() - 2] ^= 1;
    Send(broken);
    EXPECT_EQ(Take(), Codec::control(Codec::NAK, 0));
    EXPECT_TRUE(unit.accepted().empty());
}

TEST_F(EmulatedUnitTest, IncompleteFrameIsRejectedWhenItStalls)
{
    const Bytes wire = Wire(Frame(0x63), 0);
    unit.receive(wire.data(), 5, now);
    // One millisecond short of the timeout nothing is sent. Reaching it exactly rejects the
    // partial frame with a NAK for sequence 0.
    now += EmulatedUnit::PARTIAL_FRAME_TIMEOUT_MS - 1;
    EXPECT_TRUE(Take().empty());
    now += 1;
    EXPECT_EQ(Take(), Codec::control(Codec::NAK, 0));
}

TEST_F(EmulatedUnitTest, ResetRequestRestartsBothSequences)
{
    Send(Wire(Frame(0x63), 0));
    Take();
    Send(Codec::control(Codec::ACK, 0));
    Send(Wire(Frame(0x01), 0));  // the reset request always carries 0
    // The reset request is accepted as a new frame although its 0 follows an accepted 0.
    EXPECT_EQ(unit.accepted().size(), 2u);
    Send(Wire(Frame(0x01), 0));
    EXPECT_EQ(unit.accepted().size(), 2u);  // a repeat of the reset request
    Send(Wire(Frame(0x01), 0));
    // Each further copy is acknowledged but counted as a repeat, two in all.
    EXPECT_EQ(unit.stats().pc_repeats, 2);
    Send(Wire(Frame(0x63), 1));
    // Three ACK 0 for the reset request and its two repeats, then ACK 1, then Echo's answer
    // numbered 0 because the unit's own sequence restarted too.
    EXPECT_EQ(Take(), Join({Codec::control(Codec::ACK, 0), Codec::control(Codec::ACK, 0), Codec::control(Codec::ACK, 0),
                            Codec::control(Codec::ACK, 1), Wire(Frame(0xD3), 0)}));
}

TEST_F(EmulatedUnitTest, OneFrameInFlightUntilAcknowledged)
{
    unit.set_handler(nullptr);
    unit.queue_frame(Frame(0xB1, 10));
    unit.queue_frame(Frame(0xB1, 100));
    EXPECT_EQ(Take(), Wire(Frame(0xB1, 10), 0));
    // The frame in flight stays pending until its ACK arrives, so two remain.
    EXPECT_EQ(unit.frames_pending(), 2u);
    Send(Codec::control(Codec::ACK, 0));
    // Only the ACK releases the second frame, which takes the next number, 1.
    EXPECT_EQ(Take(), Wire(Frame(0xB1, 100), 1));
    Send(Codec::control(Codec::ACK, 1));
    EXPECT_EQ(unit.frames_pending(), 0u);
}

TEST_F(EmulatedUnitTest, ResendsOnNakOrSilenceThenGivesUp)
{
    unit.set_handler(nullptr);
    unit.queue_frame(Frame(0xB1, 10));
    const Bytes wire = Wire(Frame(0xB1, 10), 0);
    EXPECT_EQ(Take(), wire);
    Send(Codec::control(Codec::NAK, 1));  // names no frame in flight
    EXPECT_TRUE(Take().empty());
    Send(Codec::control(Codec::NAK, 0));
    EXPECT_EQ(Take(), wire);
    // Silence for ACK_TIMEOUT_MS triggers the same resend a NAK does.
    now += EmulatedUnit::ACK_TIMEOUT_MS;
    EXPECT_EQ(Take(), wire);
    Send(Codec::control(Codec::NAK, 0));
    // This NAK finds the resends used up, so the frame is dropped rather than sent. The counts
    // hold only when MAX_RESENDS allows exactly the two resends made above.
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(unit.stats().frames_dropped, 1);
    EXPECT_EQ(unit.stats().transmissions, 1 + EmulatedUnit::MAX_RESENDS);
}

TEST_F(EmulatedUnitTest, DelayedFrameWaitsForItsTime)
{
    unit.set_handler(nullptr);
    // The second argument holds the frame back 300 ms from now.
    unit.queue_frame(Frame(0xB1, 50), 300);
    now += 299;
    EXPECT_TRUE(Take().empty());
    now += 1;
    EXPECT_EQ(Take(), Wire(Frame(0xB1, 50), 0));
}

TEST_F(EmulatedUnitTest, ResetDropsWhatWaitsAndAnswersWithTwoBytes)
{
    unit.set_handler(nullptr);
    unit.queue_frame(Frame(0xB1, 10));
    unit.queue_frame(Frame(0xB1, 20));
    // bridge_reset sends nothing by itself. The unit then answers the PC's two reset bytes with
    // the same two bytes, and both queued frames are gone.
    unit.bridge_reset();
    Send({0xF5, 0x09});
    EXPECT_EQ(Take(), (Bytes{0xF5, 0x09}));
    EXPECT_EQ(unit.frames_pending(), 0u);
    unit.queue_frame(Frame(0xB1, 30));
    // The next frame starts again at sequence 0.
    EXPECT_EQ(Take(), Wire(Frame(0xB1, 30), 0));
}

TEST_F(EmulatedUnitTest, SplitFrameNeedsTwoReads)
{
    unit.set_handler(nullptr);
    unit.inject(UnitFault::SplitFrame);
    unit.queue_frame(Frame(0xB1, 10));
    const Bytes wire = Wire(Frame(0xB1, 10), 0);
    const Bytes first = Take();
    const Bytes second = Take();
    // The first read stops at half the frame, rounded down, and the second read returns the rest
    // unchanged.
    EXPECT_EQ(first.size(), wire.size() / 2);
    EXPECT_EQ(Join({first, second}), wire);
}

TEST_F(EmulatedUnitTest, SilenceSwallowsEverything)
{
    // Per this test, the next two sends get no reply and nothing is accepted, while the third is
    // answered.
    unit.inject(UnitFault::Silent, 2);
    Send({0xF5, 0x09});
    Send(Wire(Frame(0x63), 0));
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(unit.accepted().empty());
    Send(Wire(Frame(0x63), 0));
    EXPECT_FALSE(Take().empty());
}

}  // namespace
