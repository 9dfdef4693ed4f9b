// Program lists, program records and program transfers in both directions,
// against the emulated unit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CProgramFile.h"
#include "CSampleMemoryAllocator.h"
#include "TraceCapture.h"
#include "USBErrors.h"
#include "USBMessageTable.h"
#include "UnitLoopRecord.h"
#include "UnitRig.h"

namespace {

const stCustomGroup kSmall{{1, 1, 1, 1, 1, 1}};  // 24,000-frame buffers, 28,800-frame slices

// The at >> 9 term shifts the pattern every 512 bytes, so a packet landing at the wrong offset or
// in the wrong loop does not read back as equal.
uint8_t Counting(int loop, size_t at)
{
    return static_cast<uint8_t>(at * 7 + loop * 31 + (at >> 9));
}

// A program whose loops hold the given frame counts (0: empty loop).
struct Stored {
    // Builds the program with the one-beat-quarter group, so each loop gets the small slice laid
    // out by kSmall.
    Stored(int number, const std::array<uint32_t, 6>& frames) : samples(number, kSmall, frames, Counting) {}
    ProgramWithSamples samples;
};

TEST(USBDelegatePrograms, WrittenProgramReadsBackIdentical)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    // 24,000 frames exactly fills one loop's buffer, 1 frame is the smallest loop that is not
    // empty, and the zeros leave two loops empty.
    Stored stored(12, {10'000, 0, 24'000, 1, 0, 2'000});
    ASSERT_TRUE(rig.device->SendProgram(stored.samples.program, 63)) << USBErrors_get_error_string();
    EXPECT_EQ(USBDelegate::progress, 100);

    ProgramWithSamples::Empty read(12, kSmall);
    ASSERT_TRUE(rig.device->GetProgram(12, read.program, 63)) << USBErrors_get_error_string();
    EXPECT_EQ(USBDelegate::progress, 100);
    EXPECT_EQ(read.program.m_nProgramNumber, 12);
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(read.program.m_bLoopEmpty[n], stored.samples.program.m_bLoopEmpty[n]);
        if (!read.program.m_bLoopEmpty[n]) {
            EXPECT_TRUE(SameSamples(read.program, stored.samples.program, n));
            EXPECT_STREQ(read.program.GetSampleFile(n).m_cInfo.m_szLoopName,
                         stored.samples.program.GetSampleFile(n).m_cInfo.m_szLoopName);
        }
    }
}

TEST(USBDelegatePrograms, SendCutsEachLoopIntoPacketsWithOneRunningCounter)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    // Loop A has 10,000 frames, so 40,000 bytes: ten packets of 3,962 make 39,620 and leave 380.
    // Loop B's 500 frames are 2,000 bytes, giving 12 packets with seq running 0 to 11 across both
    // loops.
    Stored stored(3, {10'000, 500, 0, 0, 0, 0});
    ASSERT_TRUE(rig.device->SendProgram(stored.samples.program, 63)) << USBErrors_get_error_string();

    const std::vector<UnitFrame> request = rig.Accepted(REQ_PUT_SINGLE_PROGRAM);
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0].prog, 3);
    // 907 bytes is the mask byte followed by six 151-byte records, the mask coming first.
    EXPECT_EQ(request[0].payload.size(), 907u);
    EXPECT_EQ(request[0].payload[0], 63);

    const std::vector<UnitFrame> packets = rig.Accepted(DATA_PACKET);
    ASSERT_EQ(packets.size(), 12u);
    for (size_t i = 0; i < packets.size(); ++i) {
        EXPECT_EQ(packets[i].seq, i) << i;
        EXPECT_EQ(packets[i].prog, 3) << i;
    }
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(packets[i].payload.size(), 3962u) << i;
    }
    EXPECT_EQ(packets[10].payload.size(), 380u);   // the rest of loop A's 40,000 bytes
    EXPECT_EQ(packets[11].payload.size(), 2000u);  // loop B starts a packet of its own
}

TEST(USBDelegatePrograms, ReadGetsPacketsWithOneRunningCounterAndDropsAnOversizeTail)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    Stored stored(3, {10'000, 500, 0, 0, 0, 0});
    ASSERT_TRUE(rig.device->SendProgram(stored.samples.program, 63));

    // Answer 0 is the records; answer 11 is loop A's last packet of 380 bytes,
    // sent out at full size with filler after the loop's end.
    rig.programs.inject(REQ_GET_SINGLE_PROGRAM, UnitInjection::resize_payload(11, 3962, 0xEE));
    ProgramWithSamples::Empty read(3, kSmall);
    ASSERT_TRUE(rig.device->GetProgram(3, read.program, 63)) << USBErrors_get_error_string();
    EXPECT_TRUE(SameSamples(read.program, stored.samples.program, 0));
    EXPECT_TRUE(SameSamples(read.program, stored.samples.program, 1));
    // Nothing landed beyond loop A's 40,000 bytes.
    const uint8_t* a = reinterpret_cast<const uint8_t*>(read.program.GetSampleFile(0).m_pSampleData);
    // The byte just past loop A's 40,000 bytes must not be the 0xEE filler.
    EXPECT_NE(a[40'000], 0xEE);
}

TEST(USBDelegatePrograms, PacketOutOfSequenceFailsTheRead)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    Stored stored(3, {10'000, 0, 0, 0, 0, 0});
    ASSERT_TRUE(rig.device->SendProgram(stored.samples.program, 63));
    // The fifth answer's counter is set to 9 instead of the next number, so the read stops with
    // BAD_DATA_SEQUENCE.
    rig.programs.inject(REQ_GET_SINGLE_PROGRAM, UnitInjection([](std::vector<UnitFrame>& a) { a[4].seq = 9; }));
    ProgramWithSamples::Empty read(3, kSmall);
    EXPECT_FALSE(rig.device->GetProgram(3, read.program, 63));
    EXPECT_EQ(USBErrors_get_error(), BAD_DATA_SEQUENCE);
}

TEST(USBDelegatePrograms, OddPacketFailsTheRead)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    Stored stored(3, {10'000, 0, 0, 0, 0, 0});
    ASSERT_TRUE(rig.device->SendProgram(stored.samples.program, 63));
    // A packet of 101 bytes cannot hold whole samples, so the read fails with
    // ODD_SAMPLE_DATA_LENGTH.
    rig.programs.inject(REQ_GET_SINGLE_PROGRAM, UnitInjection::resize_payload(2, 101));
    ProgramWithSamples::Empty read(3, kSmall);
    EXPECT_FALSE(rig.device->GetProgram(3, read.program, 63));
    EXPECT_EQ(USBErrors_get_error(), ODD_SAMPLE_DATA_LENGTH);
}

TEST(USBDelegatePrograms, ReadThatStopsEarlyIsIncomplete)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    Stored stored(3, {10'000, 500, 0, 0, 0, 0});
    ASSERT_TRUE(rig.device->SendProgram(stored.samples.program, 63));
    // Every way of stopping early gives INCOMPLETE_ANSWER, with its name as the error text.
    for (size_t keep : {1u, 5u, 11u}) {  // records only; part of loop A; loop A but not B
        SCOPED_TRACE(keep);
        rig.programs.inject(REQ_GET_SINGLE_PROGRAM, UnitInjection::keep_first(keep));
        ProgramWithSamples::Empty read(3, kSmall);
        EXPECT_FALSE(rig.device->GetProgram(3, read.program, 63));
        EXPECT_EQ(USBErrors_get_error(), INCOMPLETE_ANSWER);
        EXPECT_STREQ(USBErrors_get_error_string(), "INCOMPLETE_ANSWER");
    }
}

TEST(USBDelegatePrograms, DataWithoutRoomIsRefusedBeforeAnyByteLands)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    Stored stored(3, {10'000, 500, 0, 0, 0, 0});
    ASSERT_TRUE(rig.device->SendProgram(stored.samples.program, 63));

    // No slice for loop B.
    {
        ProgramWithSamples::Empty read(3, kSmall);
        // Loop B has no buffer for its 2,000 bytes, so the read is refused before anything is
        // stored; loop A stays marked empty.
        read.program.GetSampleFile(1).m_pSampleData = nullptr;
        EXPECT_FALSE(rig.device->GetProgram(3, read.program, 63));
        EXPECT_EQ(USBErrors_get_error(), SAMPLE_DATA_OVERFLOW);
        EXPECT_TRUE(read.program.m_bLoopEmpty[0]);  // the records were not taken either
    }
    // Loop A claims more frames than its slice holds (28,800 for one beat quarter).
    // Each operation starts from a reset, as the exported ones do: the unit
    // still had the refused read's packets to send.
    UnitLoopRecord::put32(rig.programs.flash().loop(3, 0).record, 128, 28'801);
    ASSERT_TRUE(rig.Prepare());
    {
        ProgramWithSamples::Empty read(3, kSmall);
        EXPECT_FALSE(rig.device->GetProgram(3, read.program, 63));
        EXPECT_EQ(USBErrors_get_error(), SAMPLE_DATA_OVERFLOW);
    }
    UnitLoopRecord::put32(rig.programs.flash().loop(3, 0).record, 128, 28'800);
    ASSERT_TRUE(rig.Prepare());
    {
        ProgramWithSamples::Empty read(3, kSmall);
        EXPECT_TRUE(rig.device->GetProgram(3, read.program, 63)) << USBErrors_get_error_string();
    }
}

TEST(USBDelegatePrograms, RecordsThatWouldSpoilTheProgramListAreNeverSent)
{
    struct Case {
        const char* name;
        void (*spoil)(CSampleInfo&);
    };
    // Each case spoils only loop B's record.
    const Case cases[] = {
        {"loop group 3", [](CSampleInfo& i) { i.m_wLoopGroup = 3; }},
        {"loop index 6", [](CSampleInfo& i) { i.m_wID = 6; }},
        {"program 99", [](CSampleInfo& i) { i.m_wProgram = 99; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitRig rig;
        ASSERT_TRUE(rig.Prepare());
        Stored stored(5, {1'000, 2'000, 0, 0, 0, 0});
        c.spoil(stored.samples.program.GetSampleFile(1).m_cInfo);
        // The bad record is refused with every loop selected and with loop B alone, and neither
        // the full program nor the single record ever reaches the unit.
        EXPECT_FALSE(rig.device->SendProgram(stored.samples.program, 63));
        EXPECT_EQ(USBErrors_get_error(), BAD_RECORD);
        EXPECT_FALSE(rig.device->SendProgram(stored.samples.program, 2));
        EXPECT_EQ(USBErrors_get_error(), BAD_RECORD);
        // The loop record alone: its program and index are checked as the
        // frame's own bytes, its group as the record.
        EXPECT_FALSE(rig.device->SetSampleInfo(stored.samples.program.GetSampleFile(1).m_cInfo));
        EXPECT_TRUE(rig.Accepted(REQ_PUT_SINGLE_PROGRAM).empty());
        EXPECT_TRUE(rig.Accepted(REQ_PUT_SINGLE_SAMPLE_INFO).empty());
        // The unit's list stays readable.
        ASSERT_TRUE(rig.Prepare());
        CProgramFile list[99];
        EXPECT_TRUE(rig.device->GetProgramList(list)) << USBErrors_get_error_string();
        // Loop A alone is a good record and goes.
        EXPECT_TRUE(rig.device->SendProgram(stored.samples.program, 1)) << USBErrors_get_error_string();
    }
}

TEST(USBDelegatePrograms, PacketsStayInTheSliceLaidOutEvenAfterTheGroupGrew)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    // Loop F holds 400,000 frames on the unit, more than the 28,800 frames of
    // the slice a one-beat-quarter loop F gets, and more than is left of the
    // block after that slice.
    const stCustomGroup tall{{1, 1, 1, 1, 1, 128}};
    // 400,000 frames go in under a group that makes loop F long enough to hold them.
    ProgramWithSamples stored(4, tall, {0, 0, 0, 0, 0, 400'000}, Counting);
    ASSERT_TRUE(rig.device->SendProgram(stored.program, 63)) << USBErrors_get_error_string();

    // Laid out with a short loop F, then the group says F is long.
    ProgramWithSamples::Empty read(4, stCustomGroup{{64, 64, 64, 64, 64, 1}});
    // The read is laid out for a one-beat-quarter loop F; the group grows afterwards, but packets
    // still have to stay inside the slice first laid out, so the read fails.
    read.program.SetLoopGroup(0, stCustomGroup{{64, 64, 64, 64, 64, 128}});
    ASSERT_TRUE(rig.Prepare());
    EXPECT_FALSE(rig.device->GetProgram(4, read.program, 63));
    EXPECT_EQ(USBErrors_get_error(), SAMPLE_DATA_OVERFLOW);
}

TEST(USBDelegatePrograms, RecordsGivingALoopABufferBeyondItsSliceAreRefused)
{
    // Imports fill a loop up to its buffer length, so records that stretch any
    // loop's buffer past the slice laid out for it (28,800 frames here) would
    // let a later import write into the next loop's slice.
    struct Case {
        const char* what;
        size_t offset;  // in loop A's stored record
        bool wide;
        uint32_t value;
    };
    // 139 + 2 * 2 is the third custom length, loop C's; 128 beat quarters is far beyond its slice.
    // The second case gives loop A a 60,000-frame buffer, more than its 28,800-frame slice.
    const Case cases[] = {
        {"custom length of empty loop C", 139 + 2 * 2, false, 128},
        {"loop A's own buffer in group 1", 119, true, 60'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRig rig;
        ASSERT_TRUE(rig.Prepare());
        Stored stored(3, {10'000, 0, 0, 0, 0, 0});
        ASSERT_TRUE(rig.device->SendProgram(stored.samples.program, 63));
        std::vector<uint8_t>& record = rig.programs.flash().loop(3, 0).record;
        if (c.wide) {
            UnitLoopRecord::put16(record, 107, 1);  // loop group 1 takes the buffer from the record
            UnitLoopRecord::put32(record, c.offset, c.value);
        } else {
            UnitLoopRecord::put16(record, c.offset, static_cast<uint16_t>(c.value));
        }
        ProgramWithSamples::Empty read(3, kSmall);
        EXPECT_FALSE(rig.device->GetProgram(3, read.program, 63));
        EXPECT_EQ(USBErrors_get_error(), SAMPLE_DATA_OVERFLOW);
        EXPECT_TRUE(read.program.m_bLoopEmpty[0]);
    }
}

TEST(USBDelegatePrograms, RecordsShorterThanTheMaskPromisesAreRefused)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    struct Case {
        int mask;
        size_t size;
    };
    // Each size is one byte short of what the mask needs, or nothing at all: 63 needs six records
    // (906), 0x12 two (302) and 0x01 one (151).
    for (const Case c : {Case{63, 905}, Case{63, 0}, Case{0x12, 301}, Case{0x01, 150}}) {
        SCOPED_TRACE(c.mask);
        rig.programs.inject(REQ_SINGLE_PROGRAM_INFO, UnitInjection::resize_payload(0, c.size));
        CProgramFile out(40);
        EXPECT_FALSE(rig.device->GetProgramInfo(4, out, c.mask));
        EXPECT_EQ(USBErrors_get_error(), PROGRAM_DESERIALISE_FAILED);
        // On failure the output keeps the program number it had before.
        EXPECT_EQ(out.m_nProgramNumber, 40);
    }
}

TEST(USBDelegatePrograms, InfoWithAMaskReadsOnlyTheSelectedLoops)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    Stored stored(9, {100, 200, 300, 400, 500, 600});
    ASSERT_TRUE(rig.device->SendProgram(stored.samples.program, 63));
    CProgramFile out;
    // 0x14 sets bits 2 and 4, and the request's payload is just that mask byte.
    ASSERT_TRUE(rig.device->GetProgramInfo(9, out, 0x14));  // loops C and E
    EXPECT_EQ(rig.Accepted(REQ_SINGLE_PROGRAM_INFO).back().payload, std::vector<uint8_t>{0x14});
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(out.m_bLoopEmpty[n], n != 2 && n != 4) << n;
    }
    EXPECT_EQ(out.GetSampleFile(2).m_cInfo.m_dwSampleLength, 300u);
    EXPECT_EQ(out.GetSampleFile(4).m_cInfo.m_dwSampleLength, 500u);
}

TEST(USBDelegatePrograms, MaskZeroSendsTheMaskByteOnlyAndCompletes)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    Stored stored(9, {100, 200, 300, 400, 500, 600});
    // With mask 0 nothing but the mask byte goes out, no data packets follow, and progress still
    // reaches 100.
    ASSERT_TRUE(rig.device->SendProgram(stored.samples.program, 0)) << USBErrors_get_error_string();
    EXPECT_EQ(rig.Accepted(REQ_PUT_SINGLE_PROGRAM).back().payload, std::vector<uint8_t>{0});
    EXPECT_TRUE(rig.Accepted(DATA_PACKET).empty());
    EXPECT_EQ(USBDelegate::progress, 100);
}

TEST(USBDelegatePrograms, PartialMaskWritesOnlyTheSelectedLoops)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    Stored first(9, {100, 200, 300, 400, 500, 600});
    ASSERT_TRUE(rig.device->SendProgram(first.samples.program, 63));
    Stored second(9, {700, 800, 900, 1000, 1100, 1200});
    // Mask 0x02 sends only loop B: 152 bytes is the mask byte plus one record. Loops A and C keep
    // the first program's samples.
    ASSERT_TRUE(rig.device->SendProgram(second.samples.program, 0x02));
    EXPECT_EQ(rig.Accepted(REQ_PUT_SINGLE_PROGRAM).back().payload.size(), 152u);
    ProgramWithSamples::Empty read(9, kSmall);
    ASSERT_TRUE(rig.device->GetProgram(9, read.program, 63));
    EXPECT_TRUE(SameSamples(read.program, first.samples.program, 0));
    EXPECT_TRUE(SameSamples(read.program, second.samples.program, 1));
    EXPECT_TRUE(SameSamples(read.program, first.samples.program, 2));
}

TEST(USBDelegatePrograms, WriteThatStopsBeforeTheUnitsLastAnswerFailsAndTheUnitKeepsItsProgram)
{
    Stored old(6, {100, 0, 0, 0, 0, 0});
    Stored fresh(6, {10'000, 0, 0, 0, 0, 0});  // eleven packets
    struct Case {
        uint8_t request;
        int skip;
        bool unit_has_it;
    };
    // Silence after the request, after the fifth packet, and in place of the
    // answer to the last packet (the unit took all of it).
    for (const Case c :
         {Case{REQ_PUT_SINGLE_PROGRAM, 0, false}, Case{DATA_PACKET, 4, false}, Case{DATA_PACKET, 10, true}}) {
        SCOPED_TRACE(c.skip);
        UnitRig rig;
        ASSERT_TRUE(rig.Prepare());
        ASSERT_TRUE(rig.device->SendProgram(old.samples.program, 63));
        // The injection silences the answer that comes after the given number of earlier frames of
        // this request kind. Only when the answer to the last of the eleven packets is lost has
        // the unit already stored the new 10,000-frame loop.
        rig.programs.inject(c.request, UnitInjection::silence(), c.skip);
        EXPECT_FALSE(rig.device->SendProgram(fresh.samples.program, 63));
        EXPECT_NE(USBErrors_get_error(), 0);
        EXPECT_EQ(UnitLoopRecord::sample_length(rig.programs.flash().loop(6, 0).record),
                  c.unit_has_it ? 10'000u : 100u);
    }
}

TEST(USBDelegatePrograms, LoopSaidToHoldSamplesWithoutAnyIsNotSent)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    Stored stored(9, {100, 200, 0, 0, 0, 0});
    // Loop B claims 200 frames but has no data, so the send is refused before the request frame
    // goes out.
    stored.samples.program.GetSampleFile(1).m_pSampleData = nullptr;
    EXPECT_FALSE(rig.device->SendProgram(stored.samples.program, 63));
    EXPECT_EQ(USBErrors_get_error(), SAMPLE_DATA_OVERFLOW);
    EXPECT_TRUE(rig.Accepted(REQ_PUT_SINGLE_PROGRAM).empty());
}

TEST(USBDelegatePrograms, SampleInfoReplacesOneRecordAndKeepsTheSamples)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    Stored stored(9, {100, 200, 0, 0, 0, 0});
    ASSERT_TRUE(rig.device->SendProgram(stored.samples.program, 63));
    // The copied record of loop B is renamed and given a new volume; the frame carries the program
    // in Prog, the loop index in Seq and the 151-byte record, and the samples stay as they were.
    CSampleInfo info = stored.samples.program.GetSampleFile(1).m_cInfo;
    std::strcpy(info.m_szLoopName, "renamed");
    info.m_wVolume = 9;
    ASSERT_TRUE(rig.device->SetSampleInfo(info));
    const UnitFrame sent = rig.Accepted(REQ_PUT_SINGLE_SAMPLE_INFO).back();
    EXPECT_EQ(sent.prog, 9);
    EXPECT_EQ(sent.seq, 1);
    EXPECT_EQ(sent.payload.size(), 151u);

    ProgramWithSamples::Empty read(9, kSmall);
    ASSERT_TRUE(rig.device->GetProgram(9, read.program, 63));
    EXPECT_STREQ(read.program.GetSampleFile(1).m_cInfo.m_szLoopName, "renamed");
    EXPECT_EQ(read.program.GetSampleFile(1).m_cInfo.m_wVolume, 9);
    EXPECT_TRUE(SameSamples(read.program, stored.samples.program, 1));
}

TEST(USBDelegatePrograms, TransferProgressIsTracedPacketByPacket)
{
    UnitRig rig;
    ASSERT_TRUE(rig.Prepare());
    Stored stored(3, {2'000, 0, 0, 0, 0, 0});  // 8,000 bytes: 3,962 + 3,962 + 76
    std::string text;
    {
        TraceCapture trace(DEBUG_PROGRESS);
        ASSERT_TRUE(rig.device->SendProgram(stored.samples.program, 63));
        ProgramWithSamples::Empty read(3, kSmall);
        ASSERT_TRUE(rig.device->GetProgram(3, read.program, 63));
        text = trace.text();
    }
    // Each line gives the bytes already sent or received before that packet (cum) and the loop's
    // total; the write and the read each trace all three packets.
    EXPECT_EQ(text,
              "DATA_PACKET: loop=0 cum=0 total=8000\n"
              "DATA_PACKET: loop=0 cum=3962 total=8000\n"
              "DATA_PACKET: loop=0 cum=7924 total=8000\n"
              "RESP_DATA_PACKET: loop=0 cum=0 total=8000\n"
              "RESP_DATA_PACKET: loop=0 cum=3962 total=8000\n"
              "RESP_DATA_PACKET: loop=0 cum=7924 total=8000\n");
}

}  // namespace
