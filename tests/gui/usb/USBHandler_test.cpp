/*
 * Exercises the queue handler that runs device jobs one at a time, driving it pass by pass through
 * a shared fixture that holds the handler, a fake device, a settable clock and an owner that
 * records what it is told. Each test queues jobs with Add, then alternates Step, device waits and
 * releases, and clock advances, and checks the owner's busy codes, gauge, status text, handled ids
 * and emptied trees. The first group covers queue order, connecting, the stall give-up at 60
 * seconds, the hold of about five seconds after a failure, and link loss. The second group covers
 * batches, where jobs share a USBJobBatch whose callbacks must fire once, on completion or on the
 * first failure.
 */
#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "GUIIds.h"
#include "ServiceRig.h"
#include "USBEraseProgramThread.h"
#include "USBGetFlashUsageThread.h"
#include "USBGetSoftwareVersionThread.h"
#include "USBJobBatch.h"
#include "USBProtectProgramThread.h"
#include "USBSendProgramAtomThread.h"

namespace {

using Outcome = FakeUSBDevice::Outcome;

// A job whose thread cannot be made.
class UnstartableJob : public USBEraseProgramThread {
public:
    UnstartableJob() : USBEraseProgramThread(4) {}

protected:
    // Reporting no resource makes the thread fail to start; a later test expects the job to be
    // delivered as a failed erase with a fixed status text.
    wxThreadError StartThread() override { return wxTHREAD_NO_RESOURCE; }
};

TEST_F(ServiceTest, JobsRunInQueueOrderOneAtATimeWithTheirBusyCodes)
{
    // Connect leaves two calls on the device, the version read and the list read, so the erase is
    // the third call that WaitEntered(3) waits for, and the count stays at 3 while it blocks.
    Connect();
    handler.Add(new USBEraseProgramThread(5));
    handler.Add(new USBProtectProgramThread(3, true));
    handler.Add(new USBGetFlashUsageThread);
    Step();
    device.WaitEntered(3);
    EXPECT_EQ(owner.busy, (std::vector<int>{BUSY_NONE, BUSY_ERASE}));
    Step();  // still running: nothing else starts
    EXPECT_EQ(device.Calls().size(), 3u);

    device.Release();
    AwaitResult();
    // Clearing the record lets the next check see only what the finishing step reports.
    owner.busy.clear();
    Step();  // finishes the erase and starts the next in the same step
    device.WaitEntered(4);
    // Only BUSY_NONE is recorded in the step that ends the erase; the gauge at 100 and the empty
    // status are the finished job's report.
    EXPECT_EQ(owner.busy, (std::vector<int>{BUSY_NONE}));
    EXPECT_EQ(owner.gauge, 100);
    EXPECT_EQ(owner.status, "");
    Complete(4);
    Step();
    Complete(5);
    Step();
    EXPECT_EQ(device.Calls(), (std::vector<std::string>{"GetSoftwareVersion", "GetProgramList", "EraseProgram",
                                                        "ProtectProgram", "GetFlashUsage"}));
    EXPECT_EQ(owner.handled, (std::vector<int>{ID_USB_GET_SOFTWARE_VERSION, ID_USB_GET_PROGRAM_LIST,
                                               ID_USB_ERASE_PROGRAM, ID_USB_PROTECT_PROGRAM, ID_USB_GET_FLASH_USAGE}));
    EXPECT_TRUE(handler.IsIdle());
}

TEST_F(ServiceTest, FirstSuccessConnectsReadsTheSampleRateOnItsThreadAndRefreshes)
{
    owner.hasRoot = true;
    // Marking the list read and giving the owner a root leaves the queued flash-usage read as the
    // first device call, made before the handler counts as connected.
    handler.ProgramListRead();
    handler.Add(new USBGetFlashUsageThread);
    Step();
    Complete(1);
    // The sample rate is read as soon as the first job succeeds, yet the handler is not connected
    // until the next Step, which also hands the rate to the owner.
    EXPECT_EQ(device.SampleRateReads(), 1);
    EXPECT_FALSE(handler.IsConnected());
    Step();
    EXPECT_TRUE(handler.IsConnected());
    EXPECT_EQ(owner.sampleRate, 88200.0f);
    Step();  // the connection asks for the version and the list again
    Step();
    device.WaitEntered(2);
    EXPECT_EQ(device.Calls()[1], "GetSoftwareVersion");
    Complete(2);
    Step();
    Complete(3);
    EXPECT_EQ(device.SampleRateReads(), 1);  // once per connection
}

TEST_F(ServiceTest, ModeNotPositiveStartsNothing)
{
    // All three values are checked; with any of them two steps start no job and report no busy
    // code.
    for (int mode : {-2, -1, 0}) {
        owner.mode = mode;
        Step();
        Step();
        EXPECT_TRUE(handler.IsIdle()) << mode;
        EXPECT_TRUE(owner.busy.empty()) << mode;
    }
}

TEST_F(ServiceTest, ProgressMovesTheStallClockAndZeroProgressPulses)
{
    Connect();
    handler.Add(new USBEraseProgramThread(1));
    Step();
    device.WaitEntered(3);
    // Thirty seconds with no progress makes the next Step pulse the owner's gauge once.
    clock.Advance(30);
    Step();
    EXPECT_EQ(owner.pulses, 1);
    device.SetProgress(10);
    clock.Advance(29);  // 59 s after the start: still polled
    Step();
    EXPECT_EQ(owner.gauge, 10);
    clock.Advance(59);  // 59 s after the last change
    Step();
    ASSERT_NE(handler.GetCurrent(), nullptr);
    // Any change of progress, even by one, restarts the 60-second window, so the 59 seconds that
    // follow leave the job running.
    device.SetProgress(11);
    Step();
    clock.Advance(59);
    Step();
    EXPECT_NE(handler.GetCurrent(), nullptr);
    EXPECT_TRUE(handler.IsConnected());
    clock.Advance(1);  // 60 s without a change
    Step();
    EXPECT_EQ(handler.GetCurrent(), nullptr);
    // Once given up, the job is no longer current and the status reads timed out.
    EXPECT_EQ(owner.status, "timed out");
}

// One boundary case: the seconds without progress since the job started, and whether the job and
// the connection should then be dropped.
struct GiveUpCase {
    int seconds;
    bool givenUp;
};

class GiveUpTest : public ServiceTest, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(GiveUpTest, AJobWithoutProgressIsGivenUpAfterMoreThan59Seconds)
{
    Connect();
    handler.Add(new USBEraseProgramThread(1));
    Step();
    device.WaitEntered(3);
    clock.Advance(GetParam().seconds);
    Step();
    EXPECT_EQ(handler.GetCurrent() == nullptr, GetParam().givenUp);
    EXPECT_EQ(handler.IsConnected(), !GetParam().givenUp);
}

// 59 seconds keeps the job and 60 gives it up; the cases are named After59s and After60s.
INSTANTIATE_TEST_SUITE_P(Boundary, GiveUpTest, ::testing::Values(GiveUpCase{59, false}, GiveUpCase{60, true}),
                         [](const auto& info) { return "After" + std::to_string(info.param.seconds) + "s"; });

TEST_F(ServiceTest, GivenUpJobIsParkedItsLateResultIgnoredAndTheUnitSoughtAgain)
{
    Connect();
    handler.Add(new USBEraseProgramThread(1));
    Step();
    device.WaitEntered(3);
    clock.Advance(60);
    Step();  // given up without waiting for the call
    EXPECT_EQ(owner.status, "timed out");
    EXPECT_FALSE(handler.IsConnected());
    EXPECT_TRUE(handler.NeedsRefresh());
    handler.Add(new USBGetFlashUsageThread);
    Step();
    Step();
    EXPECT_EQ(device.Calls().size(), 3u);  // nothing starts while it runs

    device.Release();  // the stalled call returns at last
    device.WaitEntered(3);
    // Leaves the released call time to post its result before Deliver runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Deliver();
    EXPECT_EQ(owner.handled.size(), 2u);  // its result is nobody's
    // Polls for up to 100 steps, 5 ms apart, until the parked thread is joined and the flash-usage
    // job reaches the device as call 4.
    for (int i = 0; i < 100 && device.Calls().size() < 4; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(device.Calls().size(), 4u);  // joined, then the next job starts
    EXPECT_EQ(device.Calls()[3], "GetFlashUsage");
    Complete(4);
    Step();  // connected again; the queue ran empty
    Step();
    device.WaitEntered(5);
    EXPECT_EQ(device.Calls()[4], "GetSoftwareVersion");
}

TEST_F(ServiceTest, FailureTextHoldsTheQueueForAboutFiveSecondsThenIsClearedBySuccess)
{
    Connect();
    device.Script({Outcome{false, "program is protected"}});
    handler.Add(new USBEraseProgramThread(1));
    handler.Add(new USBGetFlashUsageThread);
    Step();
    Complete(3);
    // The failure text is stored in the current job's m_error, and the next Step shows it as the
    // status.
    EXPECT_EQ(handler.GetCurrent()->m_error, "program is protected");
    Step();
    EXPECT_EQ(owner.status, "program is protected");
    // Four seconds after the failure the failed job is still current and holds the queue; one more
    // second lets the next job start.
    clock.Advance(4);
    Step();
    EXPECT_NE(handler.GetCurrent(), nullptr);
    EXPECT_EQ(device.Calls().size(), 3u);
    clock.Advance(1);
    Step();  // finished while connected; the next starts at once
    device.WaitEntered(4);
    EXPECT_TRUE(handler.IsConnected());
    Complete(4);
    Step();
    // The next success clears the status text.
    EXPECT_EQ(owner.status, "");
}

TEST_F(ServiceTest, FailureWithoutTextIsDroppedAtOnce)
{
    Connect();
    // "No error" from the device counts as no text: m_error stays empty, so the failed job is
    // dropped in the next Step and the queued job starts without the five-second hold.
    device.Script({Outcome{false, "No error"}});
    handler.Add(new USBEraseProgramThread(1));
    handler.Add(new USBGetFlashUsageThread);
    Step();
    Complete(3);
    EXPECT_EQ(handler.GetCurrent()->m_error, "");
    Step();
    device.WaitEntered(4);
    EXPECT_EQ(owner.status, "");
}

TEST_F(ServiceTest, FailureWhileDisconnectedEmptiesTheQueueAndTheFlashPlaylist)
{
    // Without Connect, the version read is the first call and it fails, so the handler never
    // becomes connected.
    device.Script({Outcome{false, "USB device unavailable"}});
    Step();  // the version read and the list read
    handler.Add(new USBEraseProgramThread(1));
    Step();
    Complete(1);
    Step();
    EXPECT_EQ(owner.status, "USB device unavailable");
    clock.Advance(5);
    Step();
    EXPECT_TRUE(handler.IsIdle());
    EXPECT_EQ(handler.GetCurrent(), nullptr);
    EXPECT_EQ(owner.status, "No connection");
    EXPECT_EQ(owner.treeEmptied, 1);
    // Only the failed version read reached the device; the queued erase was emptied without
    // running.
    EXPECT_EQ(device.Calls().size(), 1u);
    Step();  // and the unit is sought again
    Step();
    device.WaitEntered(2);
    EXPECT_EQ(device.Calls()[1], "GetSoftwareVersion");
}

TEST_F(ServiceTest, LinkFailureWhileConnectedIsALossOfConnection)
{
    for (const char* text : {"Not connected", "TRANSMIT_RETRY_FAILED", "usb bulk write failed"})
        EXPECT_TRUE(USBHandler::IsLinkLoss(text)) << text;
    for (const char* text : {"program is protected", "BAD_PROGRAM_NUMBER", ""})
        EXPECT_FALSE(USBHandler::IsLinkLoss(text)) << text;

    Connect();
    // This code is not among the texts checked above, yet after the hold it must still make the
    // handler disconnect and empty both the queue and the tree.
    device.Script({Outcome{false, "NO_START_OF_MESSAGE"}});
    handler.Add(new USBEraseProgramThread(1));
    handler.Add(new USBGetFlashUsageThread);
    Step();
    Complete(3);
    clock.Advance(5);
    Step();
    EXPECT_FALSE(handler.IsConnected());
    EXPECT_TRUE(handler.IsIdle());
    EXPECT_EQ(owner.status, "No connection");
    EXPECT_EQ(owner.treeEmptied, 1);
}

TEST_F(ServiceTest, ThreadThatCannotStartFailsItsJobWithAText)
{
    Connect();
    handler.Add(new UnstartableJob);
    handler.Add(new USBGetFlashUsageThread);
    Step();
    // The unstartable job's result is delivered with the erase id, like a job that ran.
    Deliver();
    EXPECT_EQ(owner.handled.back(), ID_USB_ERASE_PROGRAM);
    Step();
    EXPECT_EQ(owner.status, "The device job could not be started");
    clock.Advance(5);
    Step();
    device.WaitEntered(3);
    EXPECT_EQ(device.Calls()[2], "GetFlashUsage");
}

TEST_F(ServiceTest, ARestoreThatCannotReadItsFileFailsBeforeRunning)
{
    Connect();
    CProgramFile program(7);
    wxArrayString paths;
    // The file path does not exist, so the job must fail with a non-empty status and make no
    // device call beyond Connect's two.
    handler.Add(new USBSendProgramAtomThread(program, "", paths, "/nonexistent/P-08.vtp"));
    Step();
    Deliver();
    Step();
    EXPECT_NE(owner.status, "");
    EXPECT_EQ(device.Calls().size(), 2u);
}

TEST_F(ServiceTest, CheckConnectedSkipsOneEmptyQueueStep)
{
    // For an unconnected handler CheckConnected returns false, and the next Step with an empty
    // queue stays idle; the Step after that queues reads.
    EXPECT_FALSE(handler.CheckConnected());
    Step();
    EXPECT_TRUE(handler.IsIdle());
    Step();
    EXPECT_FALSE(handler.IsIdle());
}

// One state of the handler and the owner before the queue runs empty, with the device calls
// expected to follow, in order.
struct IdleCase {
    const char* name;
    bool needRefresh;
    int editedProgram;
    bool hasRoot;
    int unitVersion;
    std::vector<std::string> queued;
};

class IdleTest : public ServiceTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleTest, EmptyQueueQueuesTheReadsThatAreMissing)
{
    const IdleCase& c = GetParam();
    // Marking the list read clears the pending refresh, so only the owner's fields decide which
    // reads are queued.
    if (!c.needRefresh)
        handler.ProgramListRead();
    owner.editedProgram = c.editedProgram;
    owner.hasRoot = c.hasRoot;
    owner.unitVersion = c.unitVersion;
    Step();
    device.Script({});
    // Each expected call is awaited, released and its result awaited in turn, so the final list
    // holds only what the empty-queue steps queued.
    for (size_t i = 0; i < c.queued.size(); ++i) {
        Step();
        device.WaitEntered(static_cast<int>(i) + 1);
        device.Release();
        AwaitResult();
    }
    Step();
    EXPECT_EQ(device.Calls(), c.queued);
}

// A due refresh queues both reads; otherwise a missing root queues only the list read and an
// unknown version (-1) only the version read, while a known version with a root, or editedProgram
// 0, queues nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdleTest,
    ::testing::Values(IdleCase{"RefreshDue", true, 3, true, 107, {"GetSoftwareVersion", "GetProgramList"}},
                      IdleCase{"NoFlashPlaylist", false, -1, false, 107, {"GetProgramList"}},
                      IdleCase{"NoVersion", false, -1, true, -1, {"GetSoftwareVersion"}},
                      IdleCase{"AllKnown", false, -1, true, 107, {}},
                      IdleCase{"UnitProgramInComposer", false, 0, false, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// What a batch heard, and when.
class RecordingBatch : public USBJobBatch {
public:
    void OnComplete() override { ++completed; }
    void OnFailed(const wxString& step, const wxString& error, int dropped) override
    {
        // Each failure is kept as step|error|dropped, e.g. "program 1|program is protected|2" when
        // the second of four batch jobs fails and two remain.
        failures.push_back(step + "|" + error + "|" + std::to_string(dropped));
    }

    int completed = 0;
    std::vector<wxString> failures;
};

// Tags a job with the shared batch and its step name before it is queued, and returns it so it can
// go straight into Add.
USBThread* InBatch(USBThread* job, const std::shared_ptr<USBJobBatch>& batch, const char* step)
{
    job->m_batch = batch;
    job->m_batchStep = step;
    return job;
}

class BatchTest : public ServiceTest {
protected:
    // Erase, then three steps of the batch, then a job of its own.
    void QueueBatch()
    {
        handler.Add(InBatch(new USBEraseProgramThread(1), batch, "erase"));
        for (const char* step : {"program 1", "program 2", "program 3"})
            handler.Add(InBatch(new USBProtectProgramThread(1, false), batch, step));
        handler.Add(new USBGetFlashUsageThread);
    }

    // Shared by every job QueueBatch tags, so its counters gather the whole batch's callbacks.
    std::shared_ptr<RecordingBatch> batch = std::make_shared<RecordingBatch>();
};

}  // namespace

TEST_F(BatchTest, ABatchCompletesOnceAfterItsLastJob)
{
    Connect();
    QueueBatch();
    // Calls 3 to 6 are the four batch jobs after Connect's two; completion must not be signalled
    // in the step that starts each one.
    for (int call = 3; call <= 6; ++call) {
        Step();
        Complete(call);
        EXPECT_EQ(batch->completed, 0) << "before the step that finishes job " << call;
    }
    // The step after the fourth batch job finishes signals completion exactly once.
    Step();
    Deliver();
    EXPECT_EQ(batch->completed, 1);
    EXPECT_TRUE(batch->failures.empty());
    Complete(7);  // the job of its own still runs
    EXPECT_EQ(device.Calls().back(), "GetFlashUsage");
}

TEST_F(BatchTest, AFailedStepDropsTheRestOfItsBatchButNotOtherJobs)
{
    Connect();
    // The erase succeeds and "program 1" fails, leaving "program 2" and "program 3" dropped, which
    // is the 2 in the failure record.
    device.Script({Outcome{true, ""}, Outcome{false, "program is protected"}});
    QueueBatch();
    Step();
    Complete(3);
    Step();
    Complete(4);  // "program 1" fails
    Step();
    Deliver();
    EXPECT_EQ(batch->failures, (std::vector<wxString>{"program 1|program is protected|2"}));
    // After the five-second hold the job outside the batch still runs, and the batch gets no later
    // callback.
    clock.Advance(5);
    Step();
    device.WaitEntered(5);
    EXPECT_EQ(device.Calls().back(), "GetFlashUsage");
    Complete(5);
    Step();
    Deliver();
    EXPECT_EQ(batch->completed, 0);
    EXPECT_EQ(batch->failures.size(), 1u);
}

TEST_F(BatchTest, AFailureWithoutTextStillStopsTheBatch)
{
    Connect();
    device.Script({Outcome{false, "No error"}});
    QueueBatch();
    Step();
    Complete(3);
    Step();
    Deliver();
    // The empty middle field is "No error" turned into no text; all three later steps are dropped
    // and the queue moves on without a hold.
    EXPECT_EQ(batch->failures, (std::vector<wxString>{"erase||3"}));
    device.WaitEntered(4);
    EXPECT_EQ(device.Calls().back(), "GetFlashUsage");
}

TEST_F(BatchTest, ALostUnitOrAGivenUpStepFailsTheBatchOnce)
{
    Connect();
    QueueBatch();
    Step();
    Complete(3);
    Step();
    device.WaitEntered(4);
    clock.Advance(60);
    Step();  // "program 1" makes no progress
    Deliver();
    // The given-up step reports timed out and drops the two steps behind it.
    EXPECT_EQ(batch->failures, (std::vector<wxString>{"program 1|timed out|2"}));
    EXPECT_EQ(handler.GetCurrent(), nullptr);

    auto second = std::make_shared<RecordingBatch>();
    owner.hasRoot = true;
    handler.Add(InBatch(new USBEraseProgramThread(2), second, "erase"));
    handler.Add(InBatch(new USBEraseProgramThread(3), second, "program 1"));
    device.Script({Outcome{true, ""}, Outcome{false, "USB device unavailable"}});
    device.Release();  // the stalled call returns; the parked job is joined
    // Polls for up to 200 steps until the parked job is joined and the flash-usage job reaches the
    // device as call 5.
    for (int i = 0; i < 200 && device.Calls().size() < 5; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(device.Calls().size(), 5u);
    EXPECT_EQ(device.Calls()[4], "GetFlashUsage");  // queued before the second batch
    Complete(5);  // and the unit is gone: the batch waiting behind it fails
    Step();
    clock.Advance(5);
    Step();
    Deliver();
    // The second batch fails once, on its first step with No connection, and counts the one step
    // behind it as dropped.
    EXPECT_EQ(second->failures, (std::vector<wxString>{"erase|No connection|1"}));
    EXPECT_TRUE(handler.IsIdle());
}
