/*
 * Gives the job-queue tests a device, a clock and an owner that the test steps by hand.
 * ServiceTest drives USBHandler one service step at a time and lets each blocked device call
 * return through the fake device. It then waits for the job to finish and processes pending events
 * so that the owner records the result. ManualJobClock moves only when Advance is called, and
 * FakeOwner stores what the handler tells it in public fields that a test reads or presets.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "FakeUSBDevice.h"
#include "JobClock.h"
#include "USBHandler.h"
#include "USBHandlerOwner.h"
#include "USBThread.h"

class ManualJobClock : public JobClock {
public:
    // Starts at 1000 and changes only through Advance, so time-based behaviour happens only when a
    // test moves the clock.
    int64_t Now() const override { return m_now.load(); }
    void Advance(int64_t seconds) { m_now += seconds; }

private:
    std::atomic<int64_t> m_now{1000};
};

// The controller's side as the job queue sees it, recorded.
class FakeOwner : public USBHandlerOwner {
public:
    int GetMode() const override { return mode; }
    void SetBusy(int code) override { busy.push_back(code); }
    void SetUSBStatusText(const wxString& text) override { status = text; }
    int GetUSBGauge() const override { return gauge; }
    void SetUSBGauge(int percent) override { gauge = percent; }
    void PulseUSBGauge() override { ++pulses; }
    bool FlashTreeHasRoot() const override { return hasRoot; }
    void EmptyFlashTree() override
    {
        ++treeEmptied;
        hasRoot = false;
    }
    int GetEditedProgramNumber() const override { return editedProgram; }
    int GetUnitVersion() const override { return unitVersion; }
    void SetUnitSampleRate(float rate) override { sampleRate = rate; }
    void HandleUSBResult(USBThread& job) override
    {
        // Records each job's id in delivery order before the optional hook sees the job.
        handled.push_back(job.m_jobId);
        if (onResult)
            onResult(job);
    }

    int mode = 1;
    std::vector<int> busy;
    wxString status = "untouched";
    int gauge = 0;
    int pulses = 0;
    bool hasRoot = true;
    int treeEmptied = 0;
    int editedProgram = -1;
    int unitVersion = 107;
    float sampleRate = 0;
    std::vector<int> handled;
    std::function<void(USBThread&)> onResult;
};

// A queue with a scripted device, a manual clock and a recording owner.
class ServiceTest : public ::testing::Test {
protected:
    // Opens the device so that no job thread stays blocked when the fixture is torn down.
    void TearDown() override { device.OpenAll(); }

    void Step() { handler.ServiceUSB(); }
    // Lets the current job's device call return and its result arrive.
    void Complete(int calls)
    {
        // The count is total device calls since the test began, so the first job passes 1 and the
        // second passes 2.
        device.WaitEntered(calls);
        device.Release();
        AwaitResult();
    }
    void AwaitResult()
    {
        USBThread* job = handler.GetCurrent();
        ASSERT_NE(job, nullptr);
        // Polls until the job is done, then processes events so that the finished job's result
        // reaches the owner.
        while (!job->HasFinished())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Deliver();
    }
    void Deliver() { wxAppConsole::GetInstance()->ProcessPendingEvents(); }
    // The unit found: the version read and the list read succeed.
    void Connect()
    {
        Step();  // queues the version read and the list read
        Step();
        // The version read is the first device call.
        Complete(1);
        Step();
        // The list read is the second device call.
        Complete(2);
        handler.ProgramListRead();
        Step();
        ASSERT_TRUE(handler.IsConnected());
        ASSERT_EQ(handler.GetCurrent(), nullptr);
        // Drops the busy codes set while connecting, so later checks see only the test's own
        // steps.
        owner.busy.clear();
    }

    FakeUSBDevice device;
    FakeOwner owner;
    ManualJobClock clock;
    // Declared after its owner, device and clock, so all three exist before the handler is built
    // from them.
    USBHandler handler{owner, device, clock};
};
