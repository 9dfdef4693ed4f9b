#pragma once

#include <deque>
#include <memory>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "USBThread.h"

class JobClock;
class USBDevice;
class USBHandlerOwner;

// The queue of device jobs. Starts one job at a time from the GUI thread's
// idle step (ServiceUSB), polls its progress into the USB gauge, gives up a
// job that makes no progress for a minute, shows a failed job's text for
// about five seconds, notices a lost unit and, while no program list has been
// read, queues the reads that find the unit. Owns every job queued.
//
// Everything runs on the GUI thread; jobs only post their result event here.
class USBHandler : public wxEvtHandler {
public:
    using USBThreads = std::deque<USBThread*>;

    USBHandler(USBHandlerOwner& owner, USBDevice& device, const JobClock& clock);
    ~USBHandler() override;

    USBHandler(const USBHandler&) = delete;
    USBHandler& operator=(const USBHandler&) = delete;

    // Queues a job; the handler owns it from now on.
    void Add(USBThread* job);
    // Deletes every job of the queue, head first. The caller holds m_lock and
    // has ended or parked any started job of it.
    static void EmptyThreadQueue(USBThreads& queue);
    void ServiceUSB();
    // The next step that finds the queue empty queues nothing.
    bool CheckConnected();
    bool IsConnected() const { return m_connected; }
    bool IsIdle() const;

    // The result handlers' say on refreshing: a successful erase or send
    // asks for one, a program list read ends it.
    void RequestRefresh() { m_needRefresh = true; }
    void ProgramListRead() { m_needRefresh = false; }
    bool NeedsRefresh() const { return m_needRefresh; }

    // The job whose result is awaited or shown; null when none.
    USBThread* GetCurrent() const { return m_current; }
    // Whether a started job's thread, current or given up, may still be
    // using the device library.
    bool IsJobRunning() const;

    // Whether a job's failure text says the unit is out of reach.
    static bool IsLinkLoss(const wxString& error);

    // Seconds without progress after which a job is given up, and seconds a
    // failure text holds the queue.
    static constexpr int STALL_SECONDS = 59;
    static constexpr int ERROR_SECONDS = 4;

private:
    void OnUSBEvent(wxNotifyEvent& event);
    // Step 1: the current job; true when the step goes on to the queue.
    bool ServiceCurrent();
    void PollProgress(USBThread& job, int64_t now);
    void GiveUp();
    void OnJobSucceeded(USBThread& job);
    void FinishCurrent();
    void DropConnection();
    // Takes the current job off the queue: joined and deleted when its
    // thread has ended or will at once, otherwise parked until it has.
    void RetireCurrent(bool resultPosted);
    // True while a parked job's thread still runs.
    bool WaitingForParked();
    void StartHead();
    void ServiceEmptyQueue();
    static void Dispose(USBThread* job);
    // Ends the job's batch, if it has one: on failure the batch's waiting
    // jobs are dropped; on success only when no job of it waits any more.
    void EndBatch(USBThread& job, bool succeeded, const wxString& error);
    // Every batch with a job in the queue (or current) fails with the text.
    void FailAllBatches(const wxString& error);

    USBHandlerOwner& m_owner;
    USBDevice& m_device;
    const JobClock& m_clock;
    bool m_skipIdleOnce = false;
    bool m_connected = false;
    bool m_needRefresh = true;
    bool m_sampleRateKnown = false;
    wxCriticalSection m_lock{wxCRITSEC_DEFAULT};
    USBThread* m_current = nullptr;
    USBThreads m_queue;
    // A given-up job whose thread has not ended yet; nothing starts before
    // it has (the library runs one operation at a time).
    USBThread* m_parked = nullptr;
    long m_lastSerial = 0;
};
