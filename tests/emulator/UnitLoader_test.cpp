/*
 * Checks the loader that answers a staged session of 0x60 frames, with the stage in prog and a
 * block counter in seq. Answers are 0xD0 frames whose prog is the stage plus one and whose seq is
 * 1 to accept or 0 to refuse. Stages 0x60, 0x62, 0x66, 0x64 and 0x6A come first, then 0x68 data
 * blocks. Once the blocks complete the announced length and their byte sum matches, a 6B verdict
 * follows. programmed() then holds until take_image() hands the image over.
 */
#include "UnitLoader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The stage goes in prog and the block counter in seq of a frame with id 0x60.
UnitFrame Stage(int stage, std::vector<uint8_t> payload = {}, int counter = 0)
{
    return UnitFrame::make(0x60, stage, counter, std::move(payload));
}

// The stage answers (prog) and statuses (seq) the loader gave, as "6B:1".
std::string Answers(UnitLoader& loader, const std::vector<UnitFrame>& frames)
{
    // Every answer must carry id 0xD0. It is written as two hex digits of prog, a colon and its
    // status, and answers are separated by single spaces.
    std::string out;
    for (const UnitFrame& f : frames) {
        for (const UnitFrame& a : loader.answer(f)) {
            char text[16];
            std::snprintf(text, sizeof text, "%s%02X:%d", out.empty() ? "" : " ", a.prog, a.seq);
            out += text;
            EXPECT_EQ(a.id, 0xD0);
        }
    }
    return out;
}

// A session up to the data of an image of eight bytes summing to 36.
std::vector<UnitFrame> Prelude(std::vector<uint8_t> length = {8, 0, 0, 0})
{
    // Values are little-endian: {0, 0x40, 0, 0} gives start address 0x4000, {8, 0, 0, 0} a length
    // of 8, and {36, 0} a sum of 36, which is 1+2+…+8.
    return {Stage(0x60), Stage(0x62, {0x81, 0x84}), Stage(0x66, {0, 0x40, 0, 0}), Stage(0x64, std::move(length)),
            Stage(0x6A, {36, 0})};
}

// The name doubles as the generated test's name, through the lambda passed to the instantiation.
struct Case {
    const char* name;
    std::vector<UnitFrame> frames;
    const char* answers;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class LoaderSessions : public ::testing::TestWithParam<Case> {};

TEST_P(LoaderSessions, AnswerEachStage)
{
    UnitLoader loader;
    EXPECT_EQ(Answers(loader, GetParam().frames), GetParam().answers);
}

// Takes frames by value and appends to that copy, so a shared Prelude is never changed.
std::vector<UnitFrame> With(std::vector<UnitFrame> frames, std::vector<UnitFrame> more)
{
    frames.insert(frames.end(), more.begin(), more.end());
    return frames;
}

// In "good", each 4-byte block is answered 69:1, and the verdict 6B:1 follows the block that
// completes the 8 bytes. In "wrong_sum", one 8-byte block sums to 37, not 36, so only the 6B:0
// verdict comes. In "odd_length", length 6 is refused at 65 and the sum stage after it is refused
// too. The counter, overlong (12 > 8) and empty blocks are each refused at 69.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderSessions,
    ::testing::Values(
        Case{"good", With(Prelude(), {Stage(0x68, {1, 2, 3, 4}, 0), Stage(0x68, {5, 6, 7, 8}, 1)}),
             "61:1 63:1 67:1 65:1 6B:1 69:1 6B:1"},
        Case{"wrong_sum", With(Prelude(), {Stage(0x68, {1, 2, 3, 4, 5, 6, 7, 9}, 0)}), "61:1 63:1 67:1 65:1 6B:1 6B:0"},
        Case{"stage_skipped", {Stage(0x60), Stage(0x66, {0, 0, 0, 0})}, "61:1 67:0"},
        Case{"no_start", {Stage(0x62, {0x81})}, "63:0"},
        Case{"boot_sector", {Stage(0x60), Stage(0x62, {0x81, 0x82})}, "61:1 63:0"},
        Case{"sectors_out_of_order", {Stage(0x60), Stage(0x62, {0x84, 0x81})}, "61:1 63:0"},
        Case{"odd_length", Prelude({6, 0, 0, 0}), "61:1 63:1 67:1 65:0 6B:0"},
        Case{"block_counter", With(Prelude(), {Stage(0x68, {1, 2, 3, 4}, 1)}), "61:1 63:1 67:1 65:1 6B:1 69:0"},
        Case{"block_too_long", With(Prelude(), {Stage(0x68, std::vector<uint8_t>(12, 3), 0)}),
             "61:1 63:1 67:1 65:1 6B:1 69:0"},
        Case{"empty_block", With(Prelude(), {Stage(0x68, {}, 0)}), "61:1 63:1 67:1 65:1 6B:1 69:0"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(UnitLoader, GoodImageIsHandedOverOnce)
{
    UnitLoader loader;
    Answers(loader, With(Prelude(), {Stage(0x68, {1, 2, 3, 4, 5, 6, 7, 8}, 0)}));
    ASSERT_TRUE(loader.programmed());
    // take_image() empties the loader, so programmed() turns false after a single hand-over.
    EXPECT_EQ(loader.take_image(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(loader.programmed());
    EXPECT_EQ(loader.start_address(), 0x4000u);
}

TEST(UnitLoader, AskingOnceMoreTakesAnEmptyBlockBeforeTheVerdict)
{
    UnitLoader loader;
    // With this flag set, the block that completes the image gets only 69:1. The verdict 6B:1 then
    // answers an empty block carrying the next counter, 1.
    loader.ask_once_more = true;
    const std::vector<UnitFrame> image = With(Prelude(), {Stage(0x68, {1, 2, 3, 4, 5, 6, 7, 8}, 0)});
    EXPECT_EQ(Answers(loader, With(image, {Stage(0x68, {}, 1)})), "61:1 63:1 67:1 65:1 6B:1 69:1 6B:1");
    EXPECT_TRUE(loader.programmed());
    // Each session asks once more again.
    loader.take_image();
    EXPECT_EQ(Answers(loader, With(image, {Stage(0x68, {}, 1)})), "61:1 63:1 67:1 65:1 6B:1 69:1 6B:1");
}

TEST(UnitLoader, AnotherMessageEndsTheSession)
{
    UnitLoader loader;
    Answers(loader, Prelude());
    // Cancelling between the prelude and the data leaves no session, so the first block is refused
    // 69:0.
    loader.cancel();
    EXPECT_EQ(Answers(loader, {Stage(0x68, {1, 2, 3, 4}, 0)}), "69:0");
}

}  // namespace
