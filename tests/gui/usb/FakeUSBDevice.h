/*
 * Stands in for the unit so that a test can hold each device call on its job thread. Every call
 * records its name, then blocks on one condition variable until enough releases or OpenAll let it
 * through, and then takes the next scripted outcome. A test scripts outcomes, uses WaitEntered to
 * wait until a job's call is in flight, and then releases it. The version, flash-usage and
 * sample-rate calls also fill in fixed values. All state sits behind one mutex, because calls
 * arrive from job threads while the test thread drives them.
 */
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "USBDevice.h"

// A unit whose calls block until the test lets them return, with scripted
// outcomes: the n-th call returns when Release has been called n times.
class FakeUSBDevice : public USBDevice {
public:
    // Result of one call: ok is what the call returns, and error becomes the text that
    // GetLastError reports afterwards.
    struct Outcome {
        bool ok = true;
        std::string error = "No error";
    };

    // Opens every gate so that a call still blocked on a job thread returns before the mutex and
    // condition variable are destroyed.
    ~FakeUSBDevice() override { OpenAll(); }

    // Outcomes of the next calls, in order; calls beyond them succeed.
    void Script(std::deque<Outcome> outcomes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Outcomes are taken when a call returns, not when it enters, so two calls released
        // together take them in the order they wake.
        m_outcomes = std::move(outcomes);
    }
    void Release(int count = 1)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Releases are counted, not queued: the call with index i returns once m_released exceeds
        // i, so Release(2) with no earlier releases frees calls 0 and 1.
        m_released += count;
        m_changed.notify_all();
    }
    // Every call, now and later, returns at once.
    void OpenAll()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Waits until count calls have been made.
    void WaitEntered(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Woken by Call, which notifies after recording each name, so count is the total number of
        // calls made since construction.
        m_changed.wait(lock, [&] { return static_cast<int>(m_calls.size()) >= count; });
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    int SampleRateReads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_rateReads;
    }
    void SetProgress(int percent)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress = percent;
    }

    bool GetProgramList(CProgramFile (&)[99]) override { return Call("GetProgramList"); }
    bool SetSampleInfo(const CSampleInfo&) override { return Call("SetSampleInfo"); }
    bool GetProgram(int, CProgramFile&, int) override { return Call("GetProgram"); }
    bool SendProgram(const CProgramFile&, int) override { return Call("SendProgram"); }
    bool EraseAllPrograms() override { return Call("EraseAllPrograms"); }
    bool EraseProgram(int) override { return Call("EraseProgram"); }
    bool EraseSample(int, int) override { return Call("EraseSample"); }
    bool SetCustomLoopGroup(const stCustomGroup&) override { return Call("SetCustomLoopGroup"); }
    bool GetCustomLoopGroup(stCustomGroup&) override { return Call("GetCustomLoopGroup"); }
    bool ProtectProgram(int, bool) override { return Call("ProtectProgram"); }
    bool GetProgramProtect(bool (&)[99]) override { return Call("GetProgramProtect"); }
    bool GetFlashUsage(int& percent) override
    {
        percent = 42;
        return Call("GetFlashUsage");
    }
    bool GetSoftwareVersion(std::string&, int& version, int& beta) override
    {
        version = 107;
        beta = 0;
        return Call("GetSoftwareVersion");
    }
    // Answers at once, without blocking and without appearing in Calls; it is counted only in
    // SampleRateReads.
    bool GetSampleRate(float& rate) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_rateReads;
        rate = 88200.0f;
        return true;
    }
    int GetProgress() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_progress;
    }
    std::string GetLastError() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastError;
    }

private:
    bool Call(const char* name)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const int index = static_cast<int>(m_calls.size());
        m_calls.push_back(name);
        m_changed.notify_all();
        // The call's zero-based index fixes its place in line: the first call waits for one
        // release and the third for three.
        m_changed.wait(lock, [&] { return m_open || m_released > index; });
        Outcome outcome;
        if (!m_outcomes.empty()) {
            outcome = m_outcomes.front();
            m_outcomes.pop_front();
        }
        // Unscripted calls get the default outcome, so they succeed and report "No error".
        m_lastError = outcome.error;
        return outcome.ok;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_calls;
    std::deque<Outcome> m_outcomes;
    int m_released = 0;
    bool m_open = false;
    int m_rateReads = 0;
    int m_progress = 0;
    std::string m_lastError = "No error";
};
