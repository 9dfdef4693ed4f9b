/*
 * Checks UnitFrameCodec against literal byte sequences, so any change to the encoding shows up
 * here. body encodes a UnitFrame with a sequence number passed separately, and stuff escapes the
 * result for the wire. data_sum folds a sum down to one byte, and control builds the short ACK and
 * NAK replies.
 */
#include "UnitFrameCodec.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

UnitFrame Frame(uint8_t id, uint8_t prog, uint8_t seq, Bytes payload)
{
    UnitFrame frame;
    frame.id = id;
    frame.prog = prog;
    frame.seq = seq;
    frame.payload = std::move(payload);
    return frame;
}

TEST(UnitFrameCodec, GoldenFrames)
{
    struct Case {
        UnitFrame frame;
        int seq;
        Bytes wire;
    } cases[] = {
        {Frame(0x01, 0, 0, {}), 0, {0xF1, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0xF2}},
        // checksum 0xF3 is escaped
        {Frame(0x50, 0, 0, {0xA2}), 0, {0xF1, 0x00, 0x50, 0x00, 0x00, 0x00, 0x01, 0xA2, 0xF0, 0x73, 0xF2}},
        {Frame(0x50, 0, 0, {0xF0}), 1, {0xF1, 0x01, 0x50, 0x00, 0x00, 0x00, 0x01, 0xF0, 0x70, 0x43, 0xF2}},
        // the parameter bytes are stuffed too
        {Frame(0xD5, 0xF5, 0x00, {}), 3, {0xF1, 0x03, 0xD5, 0xF0, 0x75, 0x00, 0x00, 0x00, 0xCE, 0xF2}},
    };
    for (const Case& c : cases) {
        // The frame's own seq field is 0 in every case, and the cases vary the seq argument passed
        // to body.
        EXPECT_EQ(UnitFrameCodec::stuff(UnitFrameCodec::body(c.frame, c.seq)), c.wire);
    }
}

TEST(UnitFrameCodec, SumFoldsUntilOneByte)
{
    const Bytes bytes(4000, 0xFF);  // 1,020,000 = 0x000F9060 -> 0x60 + 0x90 + 0x0F = 0xFF
    EXPECT_EQ(UnitFrameCodec::data_sum(bytes.data(), bytes.size()), 0xFF);
    const Bytes two = {0xFF, 0x02};  // 0x101 -> 0x02
    EXPECT_EQ(UnitFrameCodec::data_sum(two.data(), two.size()), 0x02);
}

TEST(UnitFrameCodec, ControlFrames)
{
    EXPECT_EQ(UnitFrameCodec::control(UnitFrameCodec::ACK, 0), (Bytes{0xF3, 0x00, 0x74}));
    EXPECT_EQ(UnitFrameCodec::control(UnitFrameCodec::ACK, 5), (Bytes{0xF3, 0x05, 0x79}));
    EXPECT_EQ(UnitFrameCodec::control(UnitFrameCodec::ACK, 127), (Bytes{0xF3, 0x7F, 0x74}));
    EXPECT_EQ(UnitFrameCodec::control(UnitFrameCodec::NAK, 0), (Bytes{0xF4, 0x00, 0x75}));
}

}  // namespace
