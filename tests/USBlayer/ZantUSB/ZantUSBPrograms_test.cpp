/*
 * Tests the library's program calls against an emulated unit: sending, listing, reading back,
 * erasing, rewriting loop records and cancelling a read. Program builds a CProgramFile with its
 * own sample block and fills the loops it is given with a byte pattern. Room is an empty program
 * with a block to read into. SameLoop compares one loop of two programs. Traced runs one call with
 * the debug trace switched on through an environment variable and captures stderr, so tests can
 * check which frames were sent and in what order. The cancel test uses an upgrade's message
 * callback to hold the link while a second thread's read waits.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include "ApiRig.h"
#include "CSampleMemoryAllocator.h"

namespace {

// Both Program and Room set up group 0 with these lengths, so a program sent and the room it is
// read back into are set up alike.
const stCustomGroup kGroup{{4, 8, 16, 16, 32, 64}};

// A program with its own sample block, through the library's exported
// classes only. frames[n] frames of loop n, 0 for an empty loop.
struct Program {
    // memory is built from program, which relies on program being declared before memory and so
    // being constructed first.
    Program(int number, const std::array<uint32_t, 6>& frames) : program(number), memory(program)
    {
        program.Init(0, kGroup);
        program.SetLoopGroup(0, kGroup);
        // The block is allocated only after Init and SetLoopGroup have set the group, the same
        // order the file tests' Build uses.
        memory.Alloc(false, false);
        for (int n = 0; n < 6; ++n) {
            if (frames[n] == 0) {
                continue;
            }
            CSampleInfo& info = program.GetSampleFile(n).m_cInfo;
            info.m_dwSampleLength = frames[n];
            info.m_ucEmpty = 0;
            // The name carries the loop letter and the program number plus one; for number 6 and n
            // 2 it is "loop C of 7", the name the first test reads back.
            std::snprintf(info.m_szLoopName, sizeof info.m_szLoopName, "loop %c of %d", 'A' + n, number + 1);
            program.SetSampleEmpty(n, false);
            uint8_t* bytes = reinterpret_cast<uint8_t*>(program.GetSampleFile(n).m_pSampleData);
            // Four bytes per frame. Each byte depends on its index, the loop and the program
            // number, so loops and programs differ; byte 1 of loop 2 in program 6 is 7 + 62 + 6 =
            // 75.
            for (size_t i = 0; i < size_t(frames[n]) * 4; ++i) {
                bytes[i] = static_cast<uint8_t>(i * 7 + n * 31 + number);
            }
        }
    }
    CProgramFile program;
    CSampleMemoryAllocator memory;
};

// Room for a program read from the unit.
struct Room {
    explicit Room(int number) : program(number), memory(program)
    {
        program.Init(0, kGroup);
        program.SetLoopGroup(0, kGroup);
        memory.Alloc(false, false);
    }
    CProgramFile program;
    CSampleMemoryAllocator memory;
};

// True only when length, name and the first length times four sample bytes all match; the byte
// count is taken from a's length.
bool SameLoop(const CProgramFile& a, const CProgramFile& b, int n)
{
    const CSampleInfo& ia = a.GetSampleFile(n).m_cInfo;
    const CSampleInfo& ib = b.GetSampleFile(n).m_cInfo;
    return ia.m_dwSampleLength == ib.m_dwSampleLength && std::strcmp(ia.m_szLoopName, ib.m_szLoopName) == 0 &&
           std::memcmp(a.GetSampleFile(n).m_pSampleData, b.GetSampleFile(n).m_pSampleData,
                       size_t(ia.m_dwSampleLength) * 4) == 0;
}

class ProgramsTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        UseEmulatedUnit();
    }

    // Lists all 99 programs. The call takes a fixed array of 99, so the heap block is viewed as
    // one. A failed call is recorded without stopping the test, and the list is still returned.
    std::unique_ptr<CProgramFile[]> List()
    {
        std::unique_ptr<CProgramFile[]> list(new CProgramFile[99]);
        auto& array = *reinterpret_cast<CProgramFile(*)[99]>(list.get());
        EXPECT_TRUE(ZantUSBGetProgramList(array)) << ZantUSBGetLastError();
        return list;
    }
};

TEST_F(ProgramsTest, SentProgramIsListedReadBackAndErasedStepByStep)
{
    // Program 6 with loops 0 and 2 filled and the other four left empty.
    Program sent(6, {10000, 0, 3000, 0, 0, 0});
    ASSERT_TRUE(ZantUSBSendProgram(sent.program, 63)) << ZantUSBGetLastError();
    int percent = 0;
    ZantUSBGetProgress(percent);
    // Once the send has returned, the progress reads 100.
    EXPECT_EQ(percent, 100);

    auto list = List();
    EXPECT_FALSE(list[6].IsProgramEmpty());
    EXPECT_FALSE(list[6].m_bLoopEmpty[0]);
    EXPECT_TRUE(list[6].m_bLoopEmpty[1]);
    EXPECT_FALSE(list[6].m_bLoopEmpty[2]);
    // The program next to it stays empty, so the send touched only slot 6.
    EXPECT_TRUE(list[5].IsProgramEmpty());

    Room info(6);
    // GetProgramInfo fills only the loop records, which is enough to check the name.
    ASSERT_TRUE(ZantUSBGetProgramInfo(6, info.program, 63));
    EXPECT_STREQ(info.program.GetSampleFile(2).m_cInfo.m_szLoopName, "loop C of 7");

    Room read(6);
    ASSERT_TRUE(ZantUSBGetProgram(6, read.program, 63)) << ZantUSBGetLastError();
    EXPECT_TRUE(SameLoop(sent.program, read.program, 0));
    EXPECT_TRUE(SameLoop(sent.program, read.program, 2));
    int usage = 0;
    ASSERT_TRUE(ZantUSBGetFlashUsage(usage));
    EXPECT_GT(usage, 0);

    // Erasing loop 0 must leave loop 2 in place; only then is the whole program erased.
    ASSERT_TRUE(ZantUSBEraseSample(6, 0));
    EXPECT_TRUE(List()[6].m_bLoopEmpty[0]);
    EXPECT_FALSE(List()[6].m_bLoopEmpty[2]);
    ASSERT_TRUE(ZantUSBEraseProgram(6));
    EXPECT_TRUE(List()[6].IsProgramEmpty());

    Program other(40, {2000, 0, 0, 0, 0, 0});
    ASSERT_TRUE(ZantUSBSendProgram(sent.program, 63));
    ASSERT_TRUE(ZantUSBSendProgram(other.program, 63));
    // One call clears both programs 6 and 40.
    ASSERT_TRUE(ZantUSBEraseAllPrograms());
    list = List();
    EXPECT_TRUE(list[6].IsProgramEmpty());
    EXPECT_TRUE(list[40].IsProgramEmpty());
}

TEST_F(ProgramsTest, SampleInfoRewritesOneLoopsRecord)
{
    Program sent(2, {4000, 4000, 0, 0, 0, 0});
    ASSERT_TRUE(ZantUSBSendProgram(sent.program, 63));
    // A copy of loop 1's record, so only its name and volume change. Loop 0 keeps "loop A of 3",
    // since the name uses program 2 plus one.
    CSampleInfo changed = sent.program.GetSampleFile(1).m_cInfo;
    std::snprintf(changed.m_szLoopName, sizeof changed.m_szLoopName, "%s", "renamed");
    changed.m_wVolume = 9;
    ASSERT_TRUE(ZantUSBSetSampleInfo(changed)) << ZantUSBGetLastError();
    Room info(2);
    ASSERT_TRUE(ZantUSBGetProgramInfo(2, info.program, 63));
    EXPECT_STREQ(info.program.GetSampleFile(1).m_cInfo.m_szLoopName, "renamed");
    EXPECT_EQ(info.program.GetSampleFile(1).m_cInfo.m_wVolume, 9);
    EXPECT_STREQ(info.program.GetSampleFile(0).m_cInfo.m_szLoopName, "loop A of 3");
}

// A call made on a new device object that traces the decoded header of
// every frame the PC sends; the trace is off again afterwards.
struct Traced {
    // Sets the flags and cleans up before the call, so the call runs on a new device object with
    // the trace on. The cleanup afterwards drops that object, so later calls run without the
    // trace.
    explicit Traced(const std::function<bool()>& call)
    {
        setenv("VTPRO_DEBUG_FLAGS", "0x104", 1);
        ZantUSBCleanUp();
        ::testing::internal::CaptureStderr();
        ok = call();
        // The error is read right after the call, before the captured text is collected.
        error = ZantUSBGetLastError();
        trace = ::testing::internal::GetCapturedStderr();
        setenv("VTPRO_DEBUG_FLAGS", "0", 1);
        ZantUSBCleanUp();
    }
    bool ok;
    std::string error;
    std::string trace;
};

TEST_F(ProgramsTest, InfoAtomSendsTheMaskedLoopsInOrderThenTheProtection)
{
    Program sent(7, {1000, 1000, 1000, 1000, 0, 0});
    ASSERT_TRUE(ZantUSBSendProgram(sent.program, 63));
    for (int n = 0; n < 4; ++n) {
        std::snprintf(sent.program.GetSampleFile(n).m_cInfo.m_szLoopName, 100, "atom %d", n);
    }
    // Mask 5 has bits 0 and 2 set. The trace must hold records for loops 0 and 2 only, sent in
    // that order, then the protect frame because the last argument is true.
    const Traced call([&] { return ZantUSBSetProgramInfoAtom(sent.program, 5, true); });
    ASSERT_TRUE(call.ok) << call.error;
    const std::string& trace = call.trace;
    const size_t a = trace.find(" ID=REQ_PUT_SINGLE_SAMPLE_INFO Prog=7 Seq=0 Len=151}");
    const size_t c = trace.find(" ID=REQ_PUT_SINGLE_SAMPLE_INFO Prog=7 Seq=2 Len=151}");
    const size_t protect = trace.find(" ID=REQ_PROGRAM_PROTECT Prog=7 Seq=1 Len=0}");
    ASSERT_NE(a, std::string::npos) << trace;
    ASSERT_NE(c, std::string::npos);
    ASSERT_NE(protect, std::string::npos);
    EXPECT_LT(a, c);
    EXPECT_LT(c, protect);
    EXPECT_EQ(trace.find("Seq=1 Len=151}"), std::string::npos);
    EXPECT_EQ(trace.find("Seq=3 Len=151}"), std::string::npos);

    Room info(7);
    ASSERT_TRUE(ZantUSBGetProgramInfo(7, info.program, 63));
    EXPECT_STREQ(info.program.GetSampleFile(0).m_cInfo.m_szLoopName, "atom 0");
    // Loop 1 was renamed locally but is outside the mask, so the unit keeps its original name.
    EXPECT_STREQ(info.program.GetSampleFile(1).m_cInfo.m_szLoopName, "loop B of 8");
    EXPECT_STREQ(info.program.GetSampleFile(2).m_cInfo.m_szLoopName, "atom 2");
    bool flags[99] = {};
    ASSERT_TRUE(ZantUSBGetProgramProtect(flags));
    EXPECT_TRUE(flags[7]);
}

TEST_F(ProgramsTest, InfoAtomStopsAtTheFirstRefusedLoop)
{
    Program sent(7, {1000, 0, 1000, 0, 0, 0});
    ASSERT_TRUE(ZantUSBSendProgram(sent.program, 63));
    ASSERT_TRUE(ZantUSBProtectProgram(7, true));  // the unit refuses records of a protected program
    // The first record is refused. The call stops there, so neither loop 2's record nor the
    // protect frame is sent, and the protection already set stays on.
    const Traced call([&] { return ZantUSBSetProgramInfoAtom(sent.program, 5, false); });
    EXPECT_FALSE(call.ok);
    EXPECT_EQ(call.error, "program is protected");
    const std::string& trace = call.trace;
    EXPECT_NE(trace.find(" ID=REQ_PUT_SINGLE_SAMPLE_INFO Prog=7 Seq=0 "), std::string::npos) << trace;
    EXPECT_EQ(trace.find(" ID=REQ_PUT_SINGLE_SAMPLE_INFO Prog=7 Seq=2 "), std::string::npos);
    EXPECT_EQ(trace.find(" ID=REQ_PROGRAM_PROTECT"), std::string::npos);
    bool flags[99] = {};
    ASSERT_TRUE(ZantUSBGetProgramProtect(flags));
    EXPECT_TRUE(flags[7]);
}

// Whether thread tid sleeps in a futex wait, as a thread waiting for a
// mutex does.
bool WaitsOnAFutex(pid_t tid)
{
    // The first field of this file is the number of the system call the thread is blocked in. If
    // the file can't be read, or the number is not futex, the result is false.
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    return (in >> number) && number == SYS_futex;
}

// Shared between the test and the message callback through the user pointer. tid is atomic because
// the reader thread writes it while the callback thread polls it.
struct CancelledRead {
    Room* room;
    std::atomic<pid_t> tid{0};
    bool ok = true;
    std::string error;
    std::thread reader;
};

TEST_F(ProgramsTest, CancelGivenWhileAReadWaitsForTheLinkStopsThatRead)
{
    // Program 11 holds only loop 5, with 30000 frames.
    Program sent(11, {0, 0, 0, 0, 0, 30000});
    ASSERT_TRUE(ZantUSBSendProgram(sent.program, 32)) << ZantUSBGetLastError();
    Room read(11);
    CancelledRead state;
    state.room = &read;
    // The upgrade holds the link while its first message is handed out: the
    // read started then waits for its turn, and the cancel comes while it
    // waits. No timing decides the outcome.
    ZantUSBUpgradeFirmware((root + "/no such firmware").c_str(),
                           [](void* user, const char*) {
                               // The callback runs for each message. Only the first starts the
                               // reader; later messages return at once.
                               auto* s = static_cast<CancelledRead*>(user);
                               if (s->reader.joinable()) {
                                   return;
                               }
                               s->reader = std::thread([s] {
                                   // The reader stores its thread id first, so the callback can
                                   // watch where it blocks.
                                   s->tid = static_cast<pid_t>(syscall(SYS_gettid));
                                   s->ok = ZantUSBGetProgram(11, s->room->program, 32);
                                   s->error = ZantUSBGetLastError();
                               });
                               // The callback loops until the reader sleeps in a futex wait, that
                               // is, while it waits for the link. Only then does it cancel.
                               while (s->tid == 0 || !WaitsOnAFutex(s->tid)) {
                                   std::this_thread::yield();
                               }
                               ZantUSBCancelGetProgram();
                           },
                           &state, nullptr, nullptr, nullptr, nullptr);
    // The reader exists only if the callback ran, so this also shows that at least one message was
    // sent.
    ASSERT_TRUE(state.reader.joinable());
    state.reader.join();
    EXPECT_FALSE(state.ok);
    EXPECT_EQ(state.error, "GET_PROGRAM_CANCELLED");

    // A cancel given while no read is waiting or running is forgotten.
    ZantUSBCancelGetProgram();
    Room again(11);
    // A read made after the stray cancel still succeeds and brings back loop 5 intact.
    ASSERT_TRUE(ZantUSBGetProgram(11, again.program, 32)) << ZantUSBGetLastError();
    EXPECT_TRUE(SameLoop(sent.program, again.program, 5));
}

}  // namespace
