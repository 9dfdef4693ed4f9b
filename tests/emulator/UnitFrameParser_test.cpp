/*
 * Checks the parser that turns a stuffed wire byte stream into events: whole data frames, ACK and
 * NAK controls, resets and broken frames. Each frame is built by the codec (body, then stuff) and
 * passed to feed() with a time stamp. feed() returns the events completed by those bytes and keeps
 * a partial frame between calls. busy() reports a frame in progress, and expire() drops one that
 * has stalled for at least a given time.
 */
#include "UnitFrameParser.h"

#include <gtest/gtest.h>

#include "UnitFrameCodec.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Kind = UnitFrameParser::Kind;

// Two sequence numbers take part here. The seq argument goes to the codec's body and comes back as
// the event's seq, while the frame's own seq is fixed at 9 and prog at 0xF2. The first test checks
// each one separately.
Bytes Wire(uint8_t id, Bytes payload, int seq)
{
    UnitFrame frame;
    frame.id = id;
    frame.prog = 0xF2;
    frame.seq = 9;
    frame.payload = std::move(payload);
    return UnitFrameCodec::stuff(UnitFrameCodec::body(frame, seq));
}

// Reduces events to their kinds, so the outcome of a whole stream compares in one expectation.
std::vector<Kind> Kinds(const std::vector<UnitFrameParser::Event>& events)
{
    std::vector<Kind> kinds;
    for (const auto& event : events)
        kinds.push_back(event.kind);
    return kinds;
}

TEST(UnitFrameParser, FrameArrivingByteByByteIsReadOnceWhole)
{
    // The constructor argument bounds the payload length; the length test shows that with 16.
    UnitFrameParser parser(3991);
    const Bytes wire = Wire(0x30, {0xF0, 0x01, 0xF5}, 4);
    // Every byte but the last must yield nothing, so the parser can only emit the frame once the
    // final byte completes it.
    for (size_t i = 0; i + 1 < wire.size(); ++i) {
        EXPECT_TRUE(parser.feed(&wire[i], 1, 0).empty());
    }
    const auto events = parser.feed(&wire.back(), 1, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Data);
    EXPECT_EQ(events[0].seq, 4);
    EXPECT_EQ(events[0].frame.id, 0x30);
    EXPECT_EQ(events[0].frame.prog, 0xF2);
    EXPECT_EQ(events[0].frame.seq, 9);
    EXPECT_EQ(events[0].frame.payload, (Bytes{0xF0, 0x01, 0xF5}));
    EXPECT_FALSE(parser.busy());
}

TEST(UnitFrameParser, MixedStreamWithJunkAndBrokenFrames)
{
    UnitFrameParser parser(3991);
    Bytes stream = {0x00, 0x42};  // junk
    Bytes bad_sum = Wire(0x10, {1, 2, 3}, 0);
    // Flips one bit in the byte before the closing byte, so the frame's check no longer matches.
    bad_sum[bad_sum.size() - 2] ^= 1;
    Bytes bad_etx = Wire(0x10, {}, 1);
    // Overwrites the closing byte, so the frame never ends properly.
    bad_etx.back() = 0x00;
    Bytes bare = Wire(0x10, {7}, 2);
    bare.insert(bare.begin() + 3, 0xF1);  // a bare STX: a new, broken frame starts there
    const Bytes good = Wire(0x63, {}, 3);
    for (const Bytes* part : std::initializer_list<const Bytes*>{&bad_sum, &bad_etx, &bare, &good}) {
        stream.insert(stream.end(), part->begin(), part->end());
    }
    const Bytes ack = UnitFrameCodec::control(UnitFrameCodec::ACK, 6);
    stream.insert(stream.end(), ack.begin(), ack.end());
    stream.insert(stream.end(), {0xF3, 0x06, 0x00, 0xF5, 0x09});  // an ACK with a wrong check is dropped
    const Bytes nak = UnitFrameCodec::control(UnitFrameCodec::NAK, 2);
    stream.insert(stream.end(), nak.begin(), nak.end());
    const auto events = parser.feed(stream.data(), stream.size(), 0);
    // All parts arrive in a single feed, and events keep stream order; the Data event is the 0x63
    // frame that follows the broken ones.
    EXPECT_EQ(Kinds(events), (std::vector<Kind>{Kind::Broken, Kind::Broken, Kind::Broken, Kind::Broken, Kind::Data,
                                                Kind::Ack, Kind::Reset, Kind::Nak}));
    EXPECT_EQ(events[4].frame.id, 0x63);
    EXPECT_EQ(events[5].seq, 6);
    EXPECT_EQ(events[7].seq, 2);
}

TEST(UnitFrameParser, LengthAboveTheLimitIsBroken)
{
    UnitFrameParser parser(16);
    // The limit is inclusive: 17 bytes against a limit of 16 is Broken, while exactly 16 is Data.
    const Bytes wire = Wire(0x50, Bytes(17, 0x33), 0);
    EXPECT_EQ(Kinds(parser.feed(wire.data(), wire.size(), 0)), (std::vector<Kind>{Kind::Broken}));
    const Bytes fits = Wire(0x50, Bytes(16, 0x33), 1);
    EXPECT_EQ(Kinds(parser.feed(fits.data(), fits.size(), 0)), (std::vector<Kind>{Kind::Data}));
}

TEST(UnitFrameParser, StalledFrameExpires)
{
    UnitFrameParser parser(3991);
    const Bytes wire = Wire(0x50, Bytes(300, 0x33), 0);
    // Only 100 bytes of the frame arrive, at time 1000, so a frame stays open.
    parser.feed(wire.data(), 100, 1000);
    // With a timeout of 50, time 1049 is 49 after the start and keeps the frame; 1050 reaches 50,
    // so expire() drops it and returns true.
    EXPECT_FALSE(parser.expire(1049, 50));
    EXPECT_TRUE(parser.expire(1050, 50));
    EXPECT_FALSE(parser.busy());
    const Bytes half_ack = {0xF3, 0x01};
    parser.feed(half_ack.data(), half_ack.size(), 2000);
    EXPECT_FALSE(parser.expire(3000, 50));  // gone, but not a data frame to reject
    EXPECT_FALSE(parser.busy());
}

}  // namespace
