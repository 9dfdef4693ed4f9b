/*
 * Runs each device job class end to end against an emulated unit, one job at a time on its own
 * thread, and checks both the job's result fields and what the unit reports afterwards. The
 * fixture owns the emulated unit, the device, a steady clock, an event sink and every job it ran.
 * Run fills a USBJobContext, calls Prepare then Run, waits for the thread and processes pending
 * events so the sink sees the job's id. Program builds a program whose loops hold known byte
 * patterns, so samples read back can be compared byte for byte with SameSamples, and CacheOf names
 * the cache files that read jobs write.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include <wx/app.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "CSampleMemoryAllocator.h"
#include "EmulatedUnitScope.h"
#include "GUIIds.h"
#include "SteadyJobClock.h"
#include "USBEraseAllProgramsThread.h"
#include "USBEraseProgramThread.h"
#include "USBEraseSampleThread.h"
#include "USBEvent.h"
#include "USBGetCustomLoopGroupThread.h"
#include "USBGetFlashUsageThread.h"
#include "USBGetProgramAtomThread.h"
#include "USBGetProgramListThread.h"
#include "USBGetProgramProtectThread.h"
#include "USBGetSoftwareVersionThread.h"
#include "USBProtectProgramThread.h"
#include "USBSendProgramAtomThread.h"
#include "USBSetCustomLoopGroupThread.h"
#include "USBSetSampleInfoThread.h"
#include "ZantUSBDevice.h"
#include "ZantWAV.h"

namespace {

// Loop-group lengths given to every test program, through both Init and SetLoopGroup.
const stCustomGroup kGroup{{4, 8, 16, 16, 32, 64}};

// A program with its own block, frames[n] frames in loop n (0: empty).
struct Program {
    Program(int number, const std::array<uint32_t, 6>& frames) : program(number), memory(program)
    {
        program.Init(0, kGroup);
        program.SetLoopGroup(0, kGroup);
        // Alloc is called after the loop group is set; the loop below then writes frames[n] * 4
        // bytes into each loop's buffer.
        memory.Alloc(false, false);
        for (int n = 0; n < 6; ++n) {
            if (frames[n] == 0)
                continue;
            CSampleInfo& info = program.GetSampleFile(n).m_cInfo;
            info.m_dwSampleLength = frames[n];
            info.m_ucEmpty = 0;
            // Loops are named "loop A" to "loop F", so loop 2 is "loop C" as the list test
            // expects.
            std::snprintf(info.m_szLoopName, sizeof info.m_szLoopName, "loop %c", 'A' + n);
            program.SetSampleEmpty(n, false);
            auto* bytes = reinterpret_cast<uint8_t*>(program.GetSampleFile(n).m_pSampleData);
            // Four bytes per frame; each byte depends on its index, the loop and the program
            // number, so loops and programs differ, e.g. byte 0 of loop 2 of program 5 is 0*7 +
            // 2*31 + 5 = 67.
            for (size_t i = 0; i < size_t(frames[n]) * 4; ++i)
                bytes[i] = static_cast<uint8_t>(i * 7 + n * 31 + number);
        }
    }
    CProgramFile program;
    CSampleMemoryAllocator memory;
};

bool SameSamples(const CSampleFile& a, const CSampleFile& b)
{
    // Equal only when the lengths match and the first length * 4 bytes match; the byte count comes
    // from a's length, so b must hold at least that many bytes.
    return a.m_cInfo.m_dwSampleLength == b.m_cInfo.m_dwSampleLength &&
           std::memcmp(a.m_pSampleData, b.m_pSampleData, size_t(a.m_cInfo.m_dwSampleLength) * 4) == 0;
}

// Receives the result events of the jobs run here.
class Sink : public wxEvtHandler {
public:
    Sink()
    {
        // Records the id of each result event in the order it arrives.
        Bind(wxEVT_USB_EVENT, [this](wxNotifyEvent& e) { ids.push_back(e.GetId()); });
    }
    std::vector<int> ids;
};

class USBJobsTest : public ::testing::Test {
protected:
    // Runs a job on its own thread to its end, as the queue would.
    template <typename Job>
    Job& Run(Job* job)
    {
        // The fixture takes ownership first, so the job is freed even when a check below fails;
        // serial is the number of jobs run so far, 1 for the first.
        jobs.emplace_back(job);
        USBJobContext context;
        context.device = &device;
        context.clock = &clock;
        context.serial = static_cast<long>(jobs.size());
        // A job that can run must get an empty text from Prepare.
        EXPECT_EQ(job->Prepare(), "");
        EXPECT_TRUE(job->Run(&sink, context));
        job->Wait();
        // Result events are queued, so they reach the sink only once pending events are processed
        // here.
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        EXPECT_EQ(sink.ids.back(), job->m_jobId);
        return *job;
    }

    // The cache files of program number: its program file and six WAVs.
    struct Cache {
        wxString xml;
        wxArrayString wavs;
    };
    Cache CacheOf(int number) const
    {
        Cache cache;
        // Names cache-N.vtp and cache-N-A.wav to cache-N-F.wav under the emulated unit's root,
        // e.g. cache-5-C.wav for loop 2 of program 5.
        const wxString base = wxString::Format("%s/cache-%d", unit.Root(), number);
        cache.xml = base + ".vtp";
        for (int n = 0; n < 6; ++n)
            cache.wavs.Add(wxString::Format("%s-%c.wav", base, 'A' + n));
        return cache;
    }

    EmulatedUnitScope unit;
    ZantUSBDevice device;
    SteadyJobClock clock;
    Sink sink;
    std::vector<std::unique_ptr<USBThread>> jobs;
};

TEST_F(USBJobsTest, WrittenProgramIsListedProtectedAndReadBackByteIdentical)
{
    Program sent(5, {1000, 0, 2500, 0, 0, 300});
    wxArrayString paths;
    auto& send = Run(new USBSendProgramAtomThread(sent.program, "", paths, true, 63, true));
    ASSERT_TRUE(send.m_result) << send.m_error;
    EXPECT_EQ(send.m_error, "");
    EXPECT_EQ(send.m_busyCode, BUSY_SAVE);

    auto& list = Run(new USBGetProgramListThread);
    ASSERT_TRUE(list.m_result) << list.m_error;
    EXPECT_FALSE(list.m_programs[5].IsProgramEmpty());
    EXPECT_STREQ(list.m_programs[5].GetSampleFile(2).m_cInfo.m_szLoopName, "loop C");
    EXPECT_TRUE(list.m_programs[4].IsProgramEmpty());

    auto& flags = Run(new USBGetProgramProtectThread);
    ASSERT_TRUE(flags.m_result);
    EXPECT_TRUE(flags.m_protectFlags[5]);
    EXPECT_FALSE(flags.m_protectFlags[4]);

    // The job writes the cache on its own thread: the program file and the
    // WAVs of the loops that hold samples.
    const Cache cache = CacheOf(5);
    // Mask 63 sets all six loop bits; only loops 0, 2 and 5 hold samples, so only their WAVs are
    // written.
    auto& read = Run(new USBGetProgramAtomThread(list.m_programs[5], cache.xml, cache.wavs, true, 63, -1));
    ASSERT_TRUE(read.m_result) << read.m_error;
    EXPECT_TRUE(read.m_fetched);
    EXPECT_EQ(read.m_busyCode, BUSY_LOAD);
    for (int n : {0, 2, 5})
        EXPECT_TRUE(SameSamples(read.m_programCopy.GetSampleFile(n), sent.program.GetSampleFile(n))) << n;
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(wxFileExists(cache.wavs[n]), n == 0 || n == 2 || n == 5) << n;
    CProgramFile cached;
    ASSERT_TRUE(ZantWAVLoadProgramXML(cache.xml.fn_str(), cached)) << ZantWAVGetLastError();
    for (int n : {0, 2, 5})
        EXPECT_TRUE(SameSamples(cached.GetSampleFile(n), sent.program.GetSampleFile(n))) << n;
    // The cached program's sample buffers come from loading the XML and are freed here, apart from
    // the test's Program buffers.
    CSampleMemoryAllocator::FreeSampleData(cached);

    // A protected program is refused, with the library's text.
    auto& erase = Run(new USBEraseProgramThread(5));
    EXPECT_FALSE(erase.m_result);
    EXPECT_EQ(erase.m_error, "program is protected");
}

TEST_F(USBJobsTest, MaskedReadRotatesTheFetchedLoopsOnly)
{
    Program sent(9, {24000, 24000, 0, 0, 0, 0});
    for (int n : {0, 1})
        sent.program.GetSampleFile(n).m_cInfo.m_wSync = 8;  // bar 1, step 9
    wxArrayString paths;
    ASSERT_TRUE(Run(new USBSendProgramAtomThread(sent.program, "", paths, true, 63, false)).m_result);
    auto& list = Run(new USBGetProgramListThread);

    // A partial read leaves the cached program file alone and writes only
    // the fetched loop's WAV.
    const Cache cache = CacheOf(9);
    // An empty program file made beforehand must still be empty after the read.
    ASSERT_TRUE(wxFile().Create(cache.xml));
    // Mask 1 fetches loop 0 alone, and the final 0 is what m_playLoop reports.
    auto& read = Run(new USBGetProgramAtomThread(list.m_programs[9], cache.xml, cache.wavs, false, 1, 0));
    ASSERT_TRUE(read.m_result) << read.m_error;
    EXPECT_EQ(wxFileName::GetSize(cache.xml), 0u);
    EXPECT_TRUE(wxFileExists(cache.wavs[0]));
    EXPECT_FALSE(wxFileExists(cache.wavs[1]));
    EXPECT_EQ(read.m_busyCode, BUSY_IMPORT);
    EXPECT_EQ(read.m_playLoop, 0);
    CSampleFile expected = sent.program.GetSampleFile(0);
    // The expected loop gets its own copy of the 24000 stereo frames, 48000 shorts, so the
    // rotation leaves the sent program untouched.
    std::vector<short> rotated(expected.m_pSampleData, expected.m_pSampleData + 24000 * 2);
    expected.m_pSampleData = rotated.data();
    ASSERT_TRUE(ZantWAVApplySyncOffset(expected));
    EXPECT_TRUE(SameSamples(read.m_programCopy.GetSampleFile(0), expected));
    // Shows that the sync offset really moved the data.
    EXPECT_NE(std::memcmp(rotated.data(), sent.program.GetSampleFile(0).m_pSampleData, 24000 * 4), 0);
    EXPECT_EQ(read.m_programCopy.GetSampleFile(0).m_cInfo.m_wSync, 0);
    EXPECT_EQ(read.m_programCopy.GetSampleFile(1).m_cInfo.m_wSync, 8);  // not fetched, not turned
}

TEST_F(USBJobsTest, ErasesSettingsAndReadsOfTheUnit)
{
    Program sent(2, {500, 600, 0, 0, 0, 0});
    wxArrayString paths;
    ASSERT_TRUE(Run(new USBSendProgramAtomThread(sent.program, "", paths, true, 63, false)).m_result);

    CSampleInfo info = sent.program.GetSampleFile(1).m_cInfo;
    std::snprintf(info.m_szLoopName, sizeof info.m_szLoopName, "renamed");
    ASSERT_TRUE(Run(new USBSetSampleInfoThread(info)).m_result);
    EXPECT_STREQ(Run(new USBGetProgramListThread).m_programs[2].GetSampleFile(1).m_cInfo.m_szLoopName, "renamed");

    // Erases loop 0 of program 2 and leaves loop 1 filled.
    auto& eraseLoop = Run(new USBEraseSampleThread(2, 0));
    ASSERT_TRUE(eraseLoop.m_result) << eraseLoop.m_error;
    EXPECT_EQ(eraseLoop.m_busyCode, BUSY_ERASE);
    auto& afterLoop = Run(new USBGetProgramListThread);
    EXPECT_TRUE(afterLoop.m_programs[2].m_bLoopEmpty[0]);
    EXPECT_FALSE(afterLoop.m_programs[2].m_bLoopEmpty[1]);

    ASSERT_TRUE(Run(new USBProtectProgramThread(2, true)).m_result);
    EXPECT_TRUE(Run(new USBGetProgramProtectThread).m_protectFlags[2]);
    // Protection is lifted again so the erase below is not refused.
    ASSERT_TRUE(Run(new USBProtectProgramThread(2, false)).m_result);
    ASSERT_TRUE(Run(new USBEraseProgramThread(2)).m_result);
    EXPECT_TRUE(Run(new USBGetProgramListThread).m_programs[2].IsProgramEmpty());

    const stCustomGroup group{{3, 6, 12, 24, 48, 96}};
    auto& setGroup = Run(new USBSetCustomLoopGroupThread(group));
    ASSERT_TRUE(setGroup.m_result);
    EXPECT_EQ(setGroup.m_busyCode, BUSY_SAVE);
    auto& getGroup = Run(new USBGetCustomLoopGroupThread);
    ASSERT_TRUE(getGroup.m_result);
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(getGroup.m_group.lengths[n], group.lengths[n]);

    auto& usage = Run(new USBGetFlashUsageThread);
    ASSERT_TRUE(usage.m_result);
    EXPECT_GE(usage.m_percent, 0);
    EXPECT_LE(usage.m_percent, 100);

    auto& version = Run(new USBGetSoftwareVersionThread);
    ASSERT_TRUE(version.m_result);
    EXPECT_EQ(version.m_version, 107);
    EXPECT_EQ(version.m_beta, 2);

    // Program 2 is written again so erase-all has something to clear.
    ASSERT_TRUE(Run(new USBSendProgramAtomThread(sent.program, "", paths, true, 63, false)).m_result);
    ASSERT_TRUE(Run(new USBEraseAllProgramsThread).m_result);
    EXPECT_TRUE(Run(new USBGetProgramListThread).m_programs[2].IsProgramEmpty());
}

TEST_F(USBJobsTest, RestoreReadsItsProgramFileOnlyWhenItStarts)
{
    Program stored(11, {700, 0, 0, 0, 0, 0});
    const std::string file = std::string(VTPRO_BINARY_DIR) + "/usbjobs_P-12.vtp";
    ASSERT_TRUE(ZantWAVSaveProgramXML(stored.program, file.c_str())) << ZantWAVGetLastError();
    CProgramFile records;
    ASSERT_TRUE(ZantWAVLoadProgramRecordsXML(file.c_str(), records));
    wxArrayString paths;
    // The restore constructor takes the records-only program and the file path, and holds no
    // sample data until it runs.
    auto* restore = new USBSendProgramAtomThread(records, "", paths, wxString(file));
    EXPECT_EQ(restore->m_busyCode, BUSY_EXPORT);
    EXPECT_EQ(restore->m_programCopy.GetSampleFile(0).m_pSampleData, nullptr);
    ASSERT_TRUE(Run(restore).m_result) << restore->m_error;
    // The file is removed only after the job ran.
    std::remove(file.c_str());

    const Cache cache = CacheOf(11);
    auto& list = Run(new USBGetProgramListThread);
    // This constructor takes a playlist path in place of mask and loop; the read covers all six
    // loops, mask 63, and plays loop 0.
    auto& read = Run(new USBGetProgramAtomThread(list.m_programs[11], cache.xml, cache.wavs, "/playlists/Live"));
    ASSERT_TRUE(read.m_result) << read.m_error;
    EXPECT_EQ(read.m_mask, 63);
    EXPECT_EQ(read.m_playLoop, 0);
    EXPECT_TRUE(SameSamples(read.m_programCopy.GetSampleFile(0), stored.program.GetSampleFile(0)));
}

TEST_F(USBJobsTest, SaveSendsItsOwnCopyOfTheComposersSamples)
{
    auto composer = std::make_unique<Program>(3, std::array<uint32_t, 6>{800, 0, 0, 0, 0, 0});
    Program original(3, {800, 0, 0, 0, 0, 0});
    wxArrayString paths;
    auto* save = new USBSendProgramAtomThread(composer->program, "", paths, true, 63, false);
    // The job holds its own sample buffer, so the composer's program can be destroyed before the
    // job runs.
    EXPECT_NE(save->m_programCopy.GetSampleFile(0).m_pSampleData, composer->program.GetSampleFile(0).m_pSampleData);
    composer.reset();  // the user closes or replaces the program meanwhile
    ASSERT_TRUE(Run(save).m_result);
    auto& list = Run(new USBGetProgramListThread);
    const Cache cache = CacheOf(3);
    auto& read = Run(new USBGetProgramAtomThread(list.m_programs[3], cache.xml, cache.wavs, false, 63, -1));
    ASSERT_TRUE(read.m_result) << read.m_error;
    // original was built from the same number and frames, so it holds the bytes the composer held.
    EXPECT_TRUE(SameSamples(read.m_programCopy.GetSampleFile(0), original.program.GetSampleFile(0)));
}

TEST_F(USBJobsTest, JobsDeletedUnstartedFreeWhatTheyOwn)
{
    Program program(1, {100, 0, 0, 0, 0, 0});
    wxArrayString paths;
    delete new USBSendProgramAtomThread(program.program, "", paths, true, 63, false);
    // The get-program job holds nothing of the caller's.
    delete new USBGetProgramAtomThread(program.program, "", paths, false, 63, -1);
    // Deleting the get-program job leaves the caller's sample buffer in place.
    EXPECT_NE(program.program.GetSampleFile(0).m_pSampleData, nullptr);
}

TEST_F(USBJobsTest, CacheThatCannotBeWrittenFailsTheReadWithItsOwnText)
{
    Program sent(4, {900, 0, 0, 0, 0, 0});
    wxArrayString paths;
    ASSERT_TRUE(Run(new USBSendProgramAtomThread(sent.program, "", paths, true, 63, false)).m_result);
    auto& list = Run(new USBGetProgramListThread);

    Cache cache = CacheOf(4);
    // A program-file path in a directory that does not exist makes the write fail after the fetch.
    cache.xml = wxString::FromUTF8(unit.Root() + "/missing/cache-4.vtp");
    auto& read = Run(new USBGetProgramAtomThread(list.m_programs[4], cache.xml, cache.wavs, true, 63, -1));
    EXPECT_TRUE(read.m_fetched);
    EXPECT_FALSE(read.m_result);
    EXPECT_NE(read.m_error, "");
    EXPECT_NE(read.m_error, "No error");
    // No WAV is written either when the program file cannot be.
    EXPECT_FALSE(wxFileExists(cache.wavs[0]));
    // The samples arrived all the same.
    EXPECT_TRUE(SameSamples(read.m_programCopy.GetSampleFile(0), sent.program.GetSampleFile(0)));
}

TEST_F(USBJobsTest, UnitThatDoesNotAnswerFailsTheJobWithTheLibrarysText)
{
    unit.Absent();
    auto& version = Run(new USBGetSoftwareVersionThread);
    EXPECT_FALSE(version.m_result);
    EXPECT_NE(version.m_error, "");
    EXPECT_NE(version.m_error, "No error");
    // Values that were never read stay at -1 for the version and beta, and at 0 for the usage.
    EXPECT_EQ(version.m_version, -1);
    EXPECT_EQ(version.m_beta, -1);
    auto& usage = Run(new USBGetFlashUsageThread);
    EXPECT_FALSE(usage.m_result);
    EXPECT_EQ(usage.m_percent, 0);
    // Nothing read, nothing written: the device's text stands.
    Program program(6, {100, 0, 0, 0, 0, 0});
    const Cache cache = CacheOf(6);
    auto& read = Run(new USBGetProgramAtomThread(program.program, cache.xml, cache.wavs, true, 63, -1));
    EXPECT_FALSE(read.m_result);
    EXPECT_FALSE(read.m_fetched);
    // The read job carries the same device text the version job got from the absent unit.
    EXPECT_EQ(read.m_error, version.m_error);
    EXPECT_FALSE(wxFileExists(cache.xml));
}

}  // namespace
