#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include <wx/event.h>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "BusyCode.h"
#include "USBJobBatch.h"

class JobClock;
class USBDevice;

// What the job queue hands a job when it starts it.
struct USBJobContext {
    USBDevice* device = nullptr;
    const JobClock* clock = nullptr;
    long serial = 0;
    // The first job that succeeds on a new connection also reads the unit's
    // sample rate, so the GUI thread never makes a device call.
    bool readSampleRate = false;
};

// One operation on the unit: its inputs, the worker thread that performs it
// and its outcome. Made on the GUI thread, run once on its own thread, which
// posts a wxEVT_USB_EVENT (id m_jobId, extra long the serial number) to the
// result handler when the work is done. Only m_startTime is shared while the
// thread runs; every other field is read after the result event.
class USBThread : public wxThread, public wxObject {
public:
    explicit USBThread(int id);
    ~USBThread() override;

    USBThread(const USBThread&) = delete;
    USBThread& operator=(const USBThread&) = delete;

    // GUI thread, just before the job starts: loads what the job needs
    // without holding it in the queue. An empty text means ready; otherwise
    // the job fails with that text without running.
    virtual wxString Prepare();

    // Starts the job's thread once. A thread that cannot be started fails
    // the job: its result event is posted at once with a text saying so.
    bool Run(wxEvtHandler* resultHandler, const USBJobContext& context);
    // Fails the job without running it and posts its result event.
    void Refuse(wxEvtHandler* resultHandler, const USBJobContext& context, const wxString& why);

    // Whether a thread was started; only then may it be waited for.
    bool WasStarted() const { return m_started; }
    // The worker has posted its result and is about to end.
    bool HasFinished() const { return m_finished.load(std::memory_order_acquire); }

    int64_t GetStartTime() const { return m_startTime.load(); }
    void SetStartTime(int64_t seconds) { m_startTime.store(seconds); }
    long GetSerial() const { return m_serial; }
    // The unit's sample rate read after the job's work; 0 when not read.
    float GetSampleRate() const { return m_sampleRate; }

    wxEvtHandler* m_resultHandler = nullptr;
    int m_jobId;
    int m_busyCode = BUSY_NONE;
    int64_t m_endTime = 0;
    bool m_result = false;
    wxString m_error;
    bool m_handled = false;
    // The batch the job belongs to (null for a job of its own) and what the
    // job does in it, in words the user knows ("program 5").
    std::shared_ptr<USBJobBatch> m_batch;
    wxString m_batchStep;

protected:
    void OnExit() override;
    ExitCode Entry() override;
    // The job's device work on its own thread; returns the success flag.
    // A failure that is not the device's sets m_error itself.
    virtual bool RunUSB(USBDevice& device) = 0;
    // Creates and starts the thread; a seam for the start failure.
    virtual wxThreadError StartThread();

private:
    void PostResult();

    std::atomic<int64_t> m_startTime{0};
    USBJobContext m_context;
    long m_serial = 0;
    float m_sampleRate = 0;
    bool m_started = false;
    std::atomic<bool> m_finished{false};
};
