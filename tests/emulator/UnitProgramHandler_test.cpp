// The emulated unit's answers to the PC's requests, taken straight from its
// message layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnitFlash.h"
#include "UnitLoopRecord.h"
#include "UnitMessageId.h"
#include "UnitProgramHandler.h"

namespace id = UnitMessageId;

namespace {

// The message goes in id, and prog, seq and payload follow the unit's request layout.
UnitFrame Request(uint8_t message, int prog = 0, int seq = 0, std::vector<uint8_t> payload = {})
{
    return UnitFrame::make(message, prog, seq, std::move(payload));
}

// Yields the text of a single ERROR_ANSWER frame. Anything else becomes a marker string that can
// never equal an expected reason.
std::string Refusal(const std::vector<UnitFrame>& answers)
{
    if (answers.size() != 1 || answers[0].id != id::ERROR_ANSWER) {
        return "(not refused)";
    }
    return std::string(answers[0].payload.begin(), answers[0].payload.end());
}

// A write request for program p: loop A holding frames frames, the other
// loops empty.
std::vector<uint8_t> PutPayload(int p, uint32_t frames)
{
    // Mask 63 sets bits 0 to 5, so six loop records follow the mask byte.
    std::vector<uint8_t> payload{63};
    for (int n = 0; n < 6; ++n) {
        std::vector<uint8_t> rec = UnitLoopRecord::empty(p, n);
        if (n == 0) {
            // Clearing byte 104 and writing the frame count at offset 128 make loop A a filled
            // loop. The other records stay as empty() built them.
            rec[104] = 0;
            UnitLoopRecord::put32(rec, 128, frames);
        }
        payload.insert(payload.end(), rec.begin(), rec.end());
    }
    return payload;
}

std::vector<uint8_t> HugeLoopRecord()
{
    std::vector<uint8_t> rec = UnitLoopRecord::empty(3, 1);
    rec[104] = 0;
    // A frame count of 0xFFFFFFFF is far beyond what the flash can hold.
    UnitLoopRecord::put32(rec, 128, 0xFFFFFFFFu);
    return rec;
}

TEST(UnitProgramHandler, RefusesWhatTheUnitCannotDo)
{
    UnitProgramHandler unit;
    // Protecting program 4 makes both its write and its erase refuse.
    unit.flash().set_protected(4, true);
    struct Case {
        UnitFrame request;
        const char* text;
    };
    // {63, 1, 2, 3} announces six records but carries three bytes, while {0, 1} announces none but
    // carries one. For sample info and erase, seq is the loop number, so 6 and 9 lie outside loops
    // 0 to 5.
    const Case cases[] = {
        {Request(id::GET_PROGRAM, 99, 0, {63}), "program number out of range"},
        {Request(id::PROGRAM_INFO, 255, 0, {63}), "program number out of range"},
        {Request(id::PROGRAM_INFO, 3), "request without a loop mask"},
        {Request(id::PUT_PROGRAM, 4, 0, PutPayload(4, 10)), "program is protected"},
        {Request(id::PUT_PROGRAM, 3, 0, {}), "program request without a loop mask"},
        {Request(id::PUT_PROGRAM, 3, 0, {63, 1, 2, 3}), "program request shorter than its loop mask"},
        {Request(id::PUT_PROGRAM, 3, 0, {0, 1}), "program request longer than its loop mask"},
        {Request(id::PUT_SAMPLE_INFO, 3, 6, UnitLoopRecord::empty(3, 0)), "loop number out of range"},
        {Request(id::PUT_SAMPLE_INFO, 3, 1, {1, 2, 3}), "request does not hold one loop record"},
        {Request(id::PUT_SAMPLE_INFO, 3, 1, HugeLoopRecord()), "loop too long for the flash"},
        {Request(id::ERASE_SAMPLE, 3, 9), "loop number out of range"},
        {Request(id::ERASE_PROGRAM, 4), "program is protected"},
        {Request(id::PROTECT, 99, 1), "program number out of range"},
        {Request(id::CUSTOM_GROUP_SET, 0, 0, {1, 2, 3, 4, 5}), "custom group needs six lengths"},
        {Request(id::DATA, 3, 0, {1, 2}), "data packet without a program write"},
        {Request(id::LOADER), "request not supported"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Refusal(unit.answer(c.request)), c.text) << int(c.request.id);
    }
}

TEST(UnitProgramHandler, ProgramListSendsEveryProgramWholeWithinTheFrameLimit)
{
    UnitProgramHandler unit;
    // 99 programs of 906 bytes each, whole programs only, within 3968 bytes. That fits 4 per frame
    // (3624 bytes), giving 24 frames of 4 and one of 3, 25 in all.
    const std::vector<UnitFrame> frames = unit.answer(Request(id::PROGRAM_LIST));
    size_t bytes = 0;
    for (const UnitFrame& f : frames) {
        EXPECT_EQ(f.id, id::PROGRAM_LIST_ANSWER);
        EXPECT_EQ(f.prog, 99);
        EXPECT_LE(f.payload.size(), 3968u);
        EXPECT_EQ(f.payload.size() % 906, 0u);
        bytes += f.payload.size();
    }
    EXPECT_EQ(bytes, 99u * 906u);
    EXPECT_EQ(frames.size(), 25u);
}

TEST(UnitProgramHandler, WriteReachesTheFlashOnlyWithItsLastByte)
{
    UnitProgramHandler unit;
    // 1500 frames at four bytes each make 6000 sample bytes for loop A.
    std::vector<UnitFrame> a = unit.answer(Request(id::PUT_PROGRAM, 3, 0, PutPayload(3, 1500)));  // 6,000 bytes
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.back().id, id::PUT_PROGRAM_ANSWER);
    EXPECT_EQ(a.back().prog, 100);  // send the data

    // The first packet carries 3962 bytes. The loop stays empty until the second, 2038 bytes,
    // brings the total to exactly 6000.
    a = unit.answer(Request(id::DATA, 3, 0, std::vector<uint8_t>(3962, 0x5A)));
    EXPECT_EQ(a.at(0).id, id::DATA_ANSWER);
    EXPECT_EQ(UnitLoopRecord::empty_byte(unit.flash().loop(3, 0).record), 1);  // not yet

    a = unit.answer(Request(id::DATA, 3, 1, std::vector<uint8_t>(2038, 0x5A)));
    EXPECT_EQ(a.at(0).id, id::DATA_ANSWER);
    EXPECT_EQ(UnitLoopRecord::empty_byte(unit.flash().loop(3, 0).record), 0);
    EXPECT_EQ(unit.flash().loop(3, 0).samples, std::vector<uint8_t>(6000, 0x5A));
}

TEST(UnitProgramHandler, WriteIsAbandonedOnABadPacketOrAnotherRequest)
{
    struct Case {
        const char* name;
        std::vector<UnitFrame> steps;
        const char* text;
    };
    // Each case follows a write of 6000 bytes. "overrun" sends 3962 + 2040 = 6002 bytes, and
    // "interrupted" shows that any other request ends the write.
    const Case cases[] = {
        {"skipped counter", {Request(id::DATA, 3, 1, {1, 2})}, "data packet out of sequence"},
        {"other program", {Request(id::DATA, 2, 0, {1, 2})}, "data packet for another program"},
        {"odd", {Request(id::DATA, 3, 0, {1, 2, 3})}, "odd data packet"},
        {"overrun",
         {Request(id::DATA, 3, 0, std::vector<uint8_t>(3962)), Request(id::DATA, 3, 1, std::vector<uint8_t>(2040))},
         "data packet overruns its loop"},
        {"interrupted",
         {Request(id::FLASH_USAGE), Request(id::DATA, 3, 0, {1, 2})},
         "data packet without a program write"},
    };
    for (const Case& c : cases) {
        UnitProgramHandler unit;
        unit.answer(Request(id::PUT_PROGRAM, 3, 0, PutPayload(3, 1500)));
        std::vector<UnitFrame> a;
        for (const UnitFrame& step : c.steps) {
            a = unit.answer(step);
        }
        EXPECT_EQ(Refusal(a), c.text) << c.name;
        // An abandoned write leaves the loop still empty, and later packets are refused as having
        // no write.
        EXPECT_EQ(UnitLoopRecord::empty_byte(unit.flash().loop(3, 0).record), 1) << c.name;
        // Nothing more is taken for the abandoned write.
        EXPECT_EQ(Refusal(unit.answer(Request(id::DATA, 3, 1, {1, 2}))), "data packet without a program write")
            << c.name;
    }
}

TEST(UnitProgramHandler, ReadSendsRecordsThenPacketsOfEachSelectedLoop)
{
    UnitProgramHandler unit;
    for (int n : {1, 4}) {
        UnitFlash::Loop& loop = unit.flash().loop(8, n);
        loop.record[104] = 0;
        // 8000 bytes split into packets of at most 3962: 3962, 3962 and a last one of 76.
        UnitLoopRecord::put32(loop.record, 128, 2000);  // 8,000 bytes: 3,962 + 3,962 + 76
        loop.samples.assign(6000, uint8_t(n));          // fewer than announced: the rest is silence
    }
    // Mask 0x12 selects bits 1 and 4, matching the two filled loops. The answer is one record
    // frame followed by three packets per loop.
    const std::vector<UnitFrame> a = unit.answer(Request(id::GET_PROGRAM, 8, 0, {0x12}));
    ASSERT_EQ(a.size(), 7u);
    EXPECT_EQ(a[0].id, id::GET_PROGRAM_ANSWER);
    EXPECT_EQ(a[0].payload.size(), 302u);
    const size_t sizes[6] = {3962, 3962, 76, 3962, 3962, 76};
    for (size_t i = 1; i < a.size(); ++i) {
        EXPECT_EQ(a[i].id, id::DATA);
        EXPECT_EQ(a[i].prog, 8);
        // The packet counter runs on across both loops, 0 to 5, rather than restarting for each
        // loop.
        EXPECT_EQ(a[i].seq, i - 1);
        EXPECT_EQ(a[i].payload.size(), sizes[i - 1]);
    }
    // a[2] is loop 1's second packet, which spans bytes 3962 to 7923, so its end lies past the
    // 6000 stored bytes.
    EXPECT_EQ(a[2].payload.back(), 0);  // past the 6,000 stored bytes
    EXPECT_EQ(a[4].payload.front(), 4);
}

}  // namespace
