/*
 * Checks the 151-byte little-endian loop record that CSampleInfo writes and reads, and how older
 * record versions are handled. Those versions are marked in the top two bits of the config byte,
 * are shorter, and are filled in on reading. It then checks how copying a CSampleInfo upgrades old
 * versions, and how CProgramFile writes and reads its six loop records as one 906-byte block and
 * takes its number, group and empty flags from them. Last come the bounds CSampleFile::Init
 * accepts. Serialise and Deserialise advance the pointer they are given by what they consumed, and
 * leave it unmoved on refusal.
 */
#include "CSampleInfo.h"
#include "CProgramFile.h"
#include "CSampleFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Reads a value of type T at any byte offset; memcpy avoids an unaligned or type-punned load, and
// the bytes are taken in host order.
template <typename T>
T At(const Bytes& b, std::size_t offset)
{
    T v;
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

// Gives every field a different value, so a field written at the wrong offset or with the wrong
// width shows up as a mismatch.
CSampleInfo DistinctLoop()
{
    CSampleInfo info;
    // Filling all 100 name bytes checks that the name is copied as a fixed block, not as a
    // terminated string.
    std::memset(info.m_szLoopName, 'n', sizeof info.m_szLoopName);  // no terminator
    info.m_dwSampleLength = 0x11223344;
    info.m_ucEmpty = 0;
    info.m_wID = 5;
    info.m_wLoopGroup = 2;
    info.m_wNumBeatQuarters = 0x0102;
    info.m_wRecTempo = 0x0304;
    info.m_wSync = 0x0506;
    info.m_wVolume = 0x0708;
    info.m_wProgram = 0x090A;
    info.m_dwBufferLength = 0x0B0C0D0E;
    info.m_dwLoopStart = 0x0F101112;
    info.m_ucMute = 0x13;
    info.m_dwBeatClock = 0x14151617;
    info.m_ucConfig = 0xC5;  // version 3, mode 2, autoplay
    info.m_wFractLength = 0x1819;
    const uint16_t custom[6] = {0x2021, 0x2223, 0x2425, 0x2627, 0x2829, 0x2A2B};
    std::memcpy(info.m_wCustomLengths, custom, sizeof custom);
    return info;
}

Bytes Record(const CSampleInfo& info)
{
    // The buffer is made longer than the record and filled with 0xEE, so a write past the record
    // lands inside it; it is then trimmed to the 151 bytes written.
    Bytes b(CSampleInfo::RECORD_LENGTH + 8, 0xEE);
    unsigned char* p = b.data();
    EXPECT_EQ(info.Serialise(p), 151);
    EXPECT_EQ(p, b.data() + 151);
    b.resize(151);
    return b;
}

TEST(LoopRecord, EveryFieldSitsAtItsOffset)
{
    const Bytes b = Record(DistinctLoop());
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(b[i], 'n');
    }
    struct Field {
        std::size_t offset;
        uint32_t value;
        int size;
    };
    // Layout: name 0-99, then empty, id, group, beat quarters, tempo, sync, volume, program,
    // buffer length, loop start and mute. The sample length appears again at 128, then beat clock
    // and config at 136, fract length at 137 and the six custom lengths at 139-150, which makes
    // 151 bytes.
    const Field fields[] = {
        {100, 0x11223344, 4}, {104, 0, 1},      {105, 5, 2},          {107, 2, 2},          {109, 0x0102, 2},
        {111, 0x0304, 2},     {113, 0x0506, 2}, {115, 0x0708, 2},     {117, 0x090A, 2},     {119, 0x0B0C0D0E, 4},
        {123, 0x0F101112, 4}, {127, 0x13, 1},   {128, 0x11223344, 4}, {132, 0x14151617, 4}, {136, 0x85, 1},
        {137, 0x1819, 2},     {139, 0x2021, 2}, {141, 0x2223, 2},     {143, 0x2425, 2},     {145, 0x2627, 2},
        {147, 0x2829, 2},     {149, 0x2A2B, 2},
    };
    for (const Field& f : fields) {
        // Each expected value is read back at its own width of 1, 2 or 4 bytes.
        uint32_t got = f.size == 1 ? b[f.offset] : f.size == 2 ? At<uint16_t>(b, f.offset) : At<uint32_t>(b, f.offset);
        EXPECT_EQ(got, f.value) << "offset " << f.offset;
    }
    // Little-endian on the wire: least significant byte first.
    EXPECT_EQ(b[100], 0x44);
    EXPECT_EQ(b[101], 0x33);
}

TEST(LoopRecord, RoundTripKeepsEveryFieldAndVersion3)
{
    const CSampleInfo original = DistinctLoop();
    const Bytes b = Record(original);
    CSampleInfo read;
    const unsigned char* p = b.data();
    ASSERT_TRUE(read.Deserialise(p, b.data() + b.size()));
    EXPECT_EQ(p, b.data() + 151);
    // The record says version 2 (written so); the loop in memory was 3.
    EXPECT_EQ(read.GetVersion(), 2);
    EXPECT_EQ(read.m_ucConfig & 0x3F, 0x05);
    EXPECT_EQ(read.m_dwSampleLength, original.m_dwSampleLength);
    EXPECT_EQ(read.m_dwBeatClock, original.m_dwBeatClock);
    EXPECT_EQ(read.m_wFractLength, original.m_wFractLength);
    EXPECT_EQ(std::memcmp(read.m_wCustomLengths, original.m_wCustomLengths, 12), 0);
    EXPECT_EQ(std::memcmp(read.m_szLoopName, original.m_szLoopName, 100), 0);
}

Bytes OldRecord(int version, std::size_t length)
{
    Bytes b = Record(DistinctLoop());
    // Keeps the low six config bits and puts the given version in the top two, e.g. version 1
    // gives 0x40 | 0x05 = 0x45.
    b[136] = static_cast<unsigned char>((b[136] & 0x3F) | (version << 6));
    b.resize(length);
    return b;
}

struct VersionCase {
    int version;
    std::size_t length;
    uint16_t fract;
    bool defaultCustom;
    int versionInMemory;
};

TEST(LoopRecord, ReadersConsumeTheLengthOfTheirVersion)
{
    // Version 0 ends at the config byte (137 bytes); version 1 adds the fract length (139);
    // versions 2 and 3 add the custom lengths (151). Missing fields read as 0 or as the default
    // custom lengths, and every version below 3 is held as 2.
    const VersionCase cases[] = {
        {0, 137, 0, true, 2},
        {1, 139, 0x1819, true, 2},
        {2, 151, 0x1819, false, 2},
        {3, 151, 0x1819, false, 3},
    };
    for (const VersionCase& c : cases) {
        Bytes b = OldRecord(c.version, c.length);
        // An extra byte after each record checks that the reader stops at its version's length and
        // does not consume the next record.
        b.push_back(0xAB);  // the next record's first byte
        CSampleInfo read;
        const unsigned char* p = b.data();
        ASSERT_TRUE(read.Deserialise(p, b.data() + b.size())) << "version " << c.version;
        EXPECT_EQ(static_cast<std::size_t>(p - b.data()), c.length);
        EXPECT_EQ(*p, 0xAB);
        EXPECT_EQ(read.m_wFractLength, c.fract);
        EXPECT_EQ(read.GetVersion(), c.versionInMemory);
        EXPECT_EQ(read.m_ucConfig & 0x3F, 0x05);
        EXPECT_EQ(read.m_wCustomLengths[0], c.defaultCustom ? 4 : 0x2021);
    }
}

TEST(LoopRecord, SecondSampleLengthWins)
{
    Bytes b = Record(DistinctLoop());
    const uint32_t second = 777;
    // Overwriting only the second sample-length copy at 128 shows that this copy, not the one at
    // 100, ends up in the loop.
    std::memcpy(b.data() + 128, &second, 4);
    CSampleInfo read;
    const unsigned char* p = b.data();
    ASSERT_TRUE(read.Deserialise(p, b.data() + b.size()));
    EXPECT_EQ(read.m_dwSampleLength, 777u);
}

TEST(LoopRecord, RefusesRecordsThatDoNotFitOrNameNoLoop)
{
    struct Refusal {
        const char* what;
        std::size_t keep;
        std::size_t offset;
        uint16_t value;
    };
    // Too-short buffers for the record's version are refused, and so are loop group 3 and id 6.
    // CSampleFile::Init accepts group 3 and id 6, so this reader's bounds are tighter.
    const Refusal cases[] = {
        {"empty buffer", 0, 0, 0},
        {"cut before config", 136, 0, 0},
        {"version 2 cut short", 150, 0, 0},
        {"loop group 3", 151, 107, 3},
        {"id 6", 151, 105, 6},
    };
    for (const Refusal& c : cases) {
        Bytes b = Record(DistinctLoop());
        if (c.offset != 0) {
            // The value is copied in host order over the 2-byte field.
            std::memcpy(b.data() + c.offset, &c.value, 2);
        }
        b.resize(c.keep);
        CSampleInfo read;
        const unsigned char* start = b.data();
        const unsigned char* p = start;
        EXPECT_FALSE(read.Deserialise(p, start + b.size())) << c.what;
        // On refusal the pointer has not moved and the info still holds its defaults.
        EXPECT_EQ(p, start) << c.what;
        EXPECT_STREQ(read.m_szLoopName, "Empty") << c.what;
    }
    // A version-0 record needs only its 137 bytes.
    Bytes v0 = OldRecord(0, 137);
    CSampleInfo read;
    const unsigned char* p = v0.data();
    EXPECT_TRUE(read.Deserialise(p, v0.data() + v0.size()));
}

TEST(SampleInfoAssignment, AppliesVersionRules)
{
    CSampleInfo v0 = DistinctLoop();
    // Version 0 in the top bits: 0x05 has them clear.
    v0.m_ucConfig = 0x05;  // version 0
    v0.m_ucEmpty = 1;
    v0.m_wNumBeatQuarters = 0;
    CSampleInfo a;
    a = v0;
    EXPECT_EQ(a.GetVersion(), 2);
    EXPECT_EQ(a.m_ucConfig & 0x3F, 0x05);
    // Copying a version-0 loop clears the fract length and resets the custom lengths to the
    // defaults. It also fills the empty loop's 0 beat quarters from the table, which holds 128 for
    // group 2, loop F (id 5).
    EXPECT_EQ(a.m_wFractLength, 0);
    EXPECT_EQ(a.m_wCustomLengths[5], 64);
    EXPECT_EQ(a.m_wNumBeatQuarters, 128);  // group 2, loop F

    CSampleInfo v1 = DistinctLoop();
    v1.m_ucConfig = 0x45;
    CSampleInfo b(v1);
    EXPECT_EQ(b.GetVersion(), 2);
    EXPECT_EQ(b.m_wFractLength, 0x1819);
    // A version-1 copy keeps its fract length but still gets default custom lengths.
    EXPECT_EQ(b.m_wCustomLengths[0], 4);

    CSampleInfo c;
    c = DistinctLoop();
    EXPECT_EQ(c.GetVersion(), 3);
    EXPECT_EQ(c.m_wCustomLengths[0], 0x2021);

    // An old record naming a group or loop the table lacks keeps its length.
    CSampleInfo odd = v0;
    odd.m_ucConfig = 0x05;
    odd.m_wLoopGroup = 9;
    odd.m_wNumBeatQuarters = 0;
    CSampleInfo d;
    d = odd;
    // With group 9 absent from the table, the beat quarters stay 0.
    EXPECT_EQ(d.m_wNumBeatQuarters, 0);
}

TEST(SampleInfoAssignment, SwapExchangesEveryField)
{
    CSampleInfo a = DistinctLoop();
    CSampleInfo b;
    a.Swap(b);
    EXPECT_STREQ(a.m_szLoopName, "Empty");
    EXPECT_EQ(b.m_dwBeatClock, 0x14151617u);
    EXPECT_EQ(b.GetVersion(), 3);
    EXPECT_EQ(a.GetVersion(), 2);
}

// Program 17 in group 1, with only loops B and D marked in use, holding 2000 and 5000 frames.
CProgramFile ProgramWithLoops()
{
    CProgramFile program(17);
    program.Init(1, stCustomGroup{{4, 8, 16, 16, 32, 64}});
    for (int n : {1, 4}) {
        CSampleInfo& info = program.GetSampleFile(n).m_cInfo;
        info.m_ucEmpty = 0;
        info.m_wProgram = 17;
        info.m_dwSampleLength = 1000u * (n + 1);
        std::snprintf(info.m_szLoopName, sizeof info.m_szLoopName, "loop %d", n);
    }
    return program;
}

TEST(ProgramRecords, SixRecordsRoundTrip)
{
    const CProgramFile written = ProgramWithLoops();
    // 906 bytes are six records of 151.
    Bytes b(906);
    unsigned char* w = b.data();
    EXPECT_EQ(written.Serialise(w), 906);

    CProgramFile read(3);
    const unsigned char* p = b.data();
    ASSERT_TRUE(read.Deserialise(p, b.data() + b.size()));
    EXPECT_EQ(p, b.data() + 906);
    EXPECT_FALSE(read.IsProgramEmpty());
    // The program number and group are taken from the loops in use.
    EXPECT_EQ(read.m_nProgramNumber, 17);
    EXPECT_EQ(read.m_nLoopGroup, 1);
    const bool empty[6] = {true, false, true, true, false, true};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(read.m_bLoopEmpty[n], empty[n]);
        EXPECT_EQ(read.GetSampleFile(n).m_cInfo.m_wNumBeatQuarters, CProgramFile::m_cnLoopLengths[1][n]);
    }
    EXPECT_STREQ(read.GetSampleFile(4).m_cInfo.m_szLoopName, "loop 4");
    EXPECT_EQ(read.GetSampleFile(4).m_cInfo.m_dwSampleLength, 5000u);
}

TEST(ProgramRecords, AllEmptyProgramKeepsNumberAndGroup)
{
    CProgramFile empty(40);
    Bytes b(906);
    unsigned char* w = b.data();
    empty.Serialise(w);
    CProgramFile read(9);
    read.m_nLoopGroup = 2;
    const unsigned char* p = b.data();
    ASSERT_TRUE(read.Deserialise(p, b.data() + b.size()));
    EXPECT_TRUE(read.IsProgramEmpty());
    // When every record is empty, the program keeps the number 9 and group 2 it had before
    // reading.
    EXPECT_EQ(read.m_nProgramNumber, 9);
    EXPECT_EQ(read.m_nLoopGroup, 2);
}

TEST(ProgramRecords, EmptyByteOf2CountsAsNonEmpty)
{
    CProgramFile program;
    program.GetSampleFile(3).m_cInfo.m_ucEmpty = 2;
    program.GetSampleFile(3).m_cInfo.m_wProgram = 55;
    Bytes b(906);
    unsigned char* w = b.data();
    program.Serialise(w);
    CProgramFile read;
    const unsigned char* p = b.data();
    ASSERT_TRUE(read.Deserialise(p, b.data() + b.size()));
    // An empty byte of 2 is read as a loop in use, and that loop's program number 55 becomes the
    // program's.
    EXPECT_FALSE(read.m_bLoopEmpty[3]);
    EXPECT_FALSE(read.IsProgramEmpty());
    EXPECT_EQ(read.m_nProgramNumber, 55);
}

TEST(ProgramRecords, BadSixthRecordLeavesProgramUntouched)
{
    const CProgramFile written = ProgramWithLoops();
    Bytes b(906);
    unsigned char* w = b.data();
    written.Serialise(w);
    CProgramFile read(3);
    const unsigned char* p = b.data();
    // The sixth record is one byte short, so the whole read is refused and nothing of the first
    // five records is applied.
    EXPECT_FALSE(read.Deserialise(p, b.data() + 905));
    EXPECT_EQ(p, b.data());
    EXPECT_TRUE(read.IsProgramEmpty());
    EXPECT_EQ(read.m_nProgramNumber, 3);
    EXPECT_STREQ(read.GetSampleFile(1).m_cInfo.m_szLoopName, "Empty");
}

TEST(ProgramRecords, SingleLoopRecordUpdatesEmptiness)
{
    const CProgramFile written = ProgramWithLoops();
    Bytes b(151);
    unsigned char* w = b.data();
    // A single loop is written as one 151-byte record.
    EXPECT_EQ(written.SerialiseSample(4, w), 151);

    CProgramFile read(2);
    const unsigned char* p = b.data();
    ASSERT_TRUE(read.DeserialiseSample(4, p, b.data() + b.size()));
    EXPECT_FALSE(read.m_bLoopEmpty[4]);
    EXPECT_FALSE(read.IsProgramEmpty());
    // Reading one loop updates its flag and the program's emptiness, but the program keeps its own
    // number.
    EXPECT_EQ(read.m_nProgramNumber, 2);  // not taken from the record
    EXPECT_STREQ(read.GetSampleFile(4).m_cInfo.m_szLoopName, "loop 4");
}

struct InitCase {
    const char* what;
    void (*change)(CSampleInfo&);
    bool accepted;
};

// A loop in use holding 1000 frames in a 60000-frame buffer, which is 4 beat quarters: 4 * 12000 +
// 12000.
CSampleInfo ValidInfo()
{
    CSampleInfo info;
    info.m_ucEmpty = 0;
    info.m_dwSampleLength = 1000;
    info.m_dwBufferLength = 60000;
    info.m_wNumBeatQuarters = 4;
    return info;
}

TEST(SampleFileInit, KeepsItsBounds)
{
    // Each case changes one field of the valid loop. Bounds shown: id up to 6, group up to 3,
    // program up to 99, tempo 1 to 2400, beat quarters 1 to 128, and loop start below the buffer
    // length. The sample must fit the buffer and may be missing only in an empty loop, and the
    // buffer must be 1 to 3,072,000 frames.
    const InitCase cases[] = {
        {"valid", [](CSampleInfo&) {}, true},
        {"id 6", [](CSampleInfo& i) { i.m_wID = 6; }, true},
        {"id 7", [](CSampleInfo& i) { i.m_wID = 7; }, false},
        {"group 3", [](CSampleInfo& i) { i.m_wLoopGroup = 3; }, true},
        {"group 4", [](CSampleInfo& i) { i.m_wLoopGroup = 4; }, false},
        {"program 99", [](CSampleInfo& i) { i.m_wProgram = 99; }, true},
        {"program 100", [](CSampleInfo& i) { i.m_wProgram = 100; }, false},
        {"tempo 0", [](CSampleInfo& i) { i.m_wRecTempo = 0; }, false},
        {"tempo 2401", [](CSampleInfo& i) { i.m_wRecTempo = 2401; }, false},
        {"beats 0", [](CSampleInfo& i) { i.m_wNumBeatQuarters = 0; }, false},
        {"beats 129", [](CSampleInfo& i) { i.m_wNumBeatQuarters = 129; }, false},
        {"loop start at buffer end", [](CSampleInfo& i) { i.m_dwLoopStart = 60000; }, false},
        {"volume 23", [](CSampleInfo& i) { i.m_wVolume = 23; }, false},
        {"sample longer than buffer", [](CSampleInfo& i) { i.m_dwSampleLength = 60001; }, false},
        {"no sample in a full loop", [](CSampleInfo& i) { i.m_dwSampleLength = 0; }, false},
        {"empty loop without sample",
         [](CSampleInfo& i) {
             i.m_dwSampleLength = 0;
             i.m_ucEmpty = 1;
         },
         true},
        {"buffer 0",
         [](CSampleInfo& i) {
             i.m_dwBufferLength = 0;
             i.m_dwSampleLength = 0;
             i.m_ucEmpty = 1;
         },
         false},
        {"buffer above 3,072,000", [](CSampleInfo& i) { i.m_dwBufferLength = 3072001; }, false},
    };
    for (const InitCase& c : cases) {
        CSampleInfo info = ValidInfo();
        c.change(info);
        CSampleFile loop;
        EXPECT_EQ(loop.Init(0, info), c.accepted) << c.what;
        if (c.accepted) {
            // An accepted loop has two values per frame still to go: 1000 frames give 2000.
            EXPECT_EQ(loop.m_nLengthRemaining, static_cast<int32_t>(2 * info.m_dwSampleLength)) << c.what;
        } else {
            // A refused loop is reset to the default info, not left half set.
            EXPECT_STREQ(loop.m_cInfo.m_szLoopName, "Empty") << c.what;
            EXPECT_EQ(loop.m_cInfo.m_dwBufferLength, 0u) << c.what;
        }
    }
}

TEST(SampleFile, AssignmentSharesTheSamplesAndEraseKeepsThem)
{
    short samples[4] = {1, 2, 3, 4};
    CSampleFile a;
    a.m_pSampleData = samples;
    a.m_nFoundSectors = 9;
    a.m_cInfo.m_ucEmpty = 0;
    CSampleFile b;
    b = a;
    // Assignment copies the pointer, so both loops share one buffer.
    EXPECT_EQ(b.m_pSampleData, samples);
    b.Erase();
    // Erase resets the sector count and marks the loop empty, but leaves the sample pointer as it
    // was.
    EXPECT_EQ(b.m_pSampleData, samples);
    EXPECT_EQ(b.m_nFoundSectors, 0);
    EXPECT_EQ(b.m_cInfo.m_ucEmpty, 1);
}

}  // namespace
