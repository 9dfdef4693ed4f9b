/*
 * Runs the device job queue on the GUI thread. Each ServiceUSB pass, under m_lock, checks the
 * current job for a stall, success or failure and retires it, waits while a given-up job's thread
 * is still running, then starts the queue head, or queues refresh reads when the queue is empty. A
 * job's thread posts wxEVT_USB_EVENT; OnUSBEvent hands it to the owner once and marks the job
 * handled, and the next pass finishes it. A serial number in each event keeps late results out,
 * and a lost link drops the queue and fails every batch.
 */
#include "USBHandler.h"

#include <algorithm>

#include <wx/intl.h>

#include "BusyCode.h"
#include "GUIIds.h"
#include "JobClock.h"
#include "USBDevice.h"
#include "USBEvent.h"
#include "USBGetProgramListThread.h"
#include "USBGetSoftwareVersionThread.h"
#include "USBHandlerOwner.h"
#include "ZantWAV.h"

USBHandler::USBHandler(USBHandlerOwner& owner, USBDevice& device, const JobClock& clock)
    : m_owner(owner), m_device(device), m_clock(clock)
{
    // Only result events whose id lies between these two job ids, inclusive, reach OnUSBEvent.
    Bind(wxEVT_USB_EVENT, &USBHandler::OnUSBEvent, this, ID_USB_GET_PROGRAM_LIST, ID_USB_GET_SOFTWARE_VERSION);
}

// Only at the end of the process: the device calls still running are bounded
// by the library's own time-outs.
USBHandler::~USBHandler()
{
    // Both job threads are waited for before anything is deleted, since a running thread still
    // uses its job object.
    wxCriticalSectionLocker lock(m_lock);
    for (USBThread* job : {m_current, m_parked}) {
        if (job != nullptr && job->WasStarted()) {
            job->Wait();
        }
    }
    delete m_parked;
    m_parked = nullptr;
    // The current job is still the queue's head, so emptying the queue frees it.
    m_current = nullptr;
    EmptyThreadQueue(m_queue);
}

void USBHandler::Add(USBThread* job)
{
    wxCriticalSectionLocker lock(m_lock);
    m_queue.push_back(job);
}

void USBHandler::EmptyThreadQueue(USBThreads& queue)
{
    while (!queue.empty()) {
        USBThread* job = queue.front();
        queue.pop_front();
        delete job;
    }
}

bool USBHandler::CheckConnected()
{
    // Also makes the next empty-queue pass add no refresh job.
    m_skipIdleOnce = true;
    return m_connected;
}

bool USBHandler::IsIdle() const
{
    // The current job stays at the queue's head until retired, so an empty queue also means no
    // current job.
    return m_queue.empty();
}

bool USBHandler::IsLinkLoss(const wxString& error)
{
    // Exact, case-sensitive names of protocol failures that mean the link itself broke.
    static const char* const kLinkErrors[] = {
        "Not connected",         "NO_START_OF_MESSAGE", "RESET_TIMEOUT",   "BAD_RESET_MAGIC", "BAD_ACK_SEQUENCE",
        "BAD_NAK_SEQUENCE",      "BAD_MSG_ID",          "BAD_ACK_CHKSUM",  "BAD_NAK_CHKSUM",  "BAD_RESP_ID",
        "BAD_STX_SEQUENCE",      "BAD_DATA_LENGTH",     "BAD_STX_CHKSUM",  "BAD_ETX",         "END_OF_MESSAGE",
        "TRANSMIT_RETRY_FAILED", "INCOMPLETE_ANSWER",   "UNSTUFFED_RESET", "UNSTUFFED_NAK",   "UNSTUFFED_ACK",
        "UNSTUFFED_ETX",         "UNSTUFFED_STX",
    };
    for (const char* name : kLinkErrors) {
        if (error == name) {
            return true;
        }
    }
    // The bridge driver's own texts name the USB device or the driver.
    const wxString lower = error.Lower();
    // Case-insensitive substring match: for example "FTDI read failed" becomes "ftdi read failed"
    // and counts as a lost link.
    return lower.Contains("usb") || lower.Contains("ftdi") || lower.Contains("device not found");
}

void USBHandler::ServiceUSB()
{
    wxCriticalSectionLocker lock(m_lock);
    // Nothing is serviced while the owner's mode is zero or below.
    if (m_owner.GetMode() <= 0) {
        return;
    }
    // A current job that is still running, still showing its error, or just dropped ends this pass
    // here.
    if (m_current != nullptr && !ServiceCurrent()) {
        return;
    }
    // Reached only once no job is current, so the busy display is cleared.
    m_owner.SetBusy(BUSY_NONE);
    // No job starts while a given-up job's thread still runs, so two threads never drive the
    // device at once.
    if (WaitingForParked()) {
        return;
    }
    if (!m_queue.empty()) {
        StartHead();
        return;
    }
    ServiceEmptyQueue();
}

bool USBHandler::ServiceCurrent()
{
    USBThread& job = *m_current;
    // A start time of 0 means not started yet, so there is nothing to check.
    if (job.GetStartTime() == 0) {
        return false;
    }
    const int64_t now = m_clock.Now();
    if (!job.m_handled) {
        // The stall limit counts from the last progress change, because PollProgress moves the
        // start time forward whenever the percentage changes.
        if (now - job.GetStartTime() <= STALL_SECONDS) {
            PollProgress(job, now);
        } else {
            GiveUp();
        }
        return false;
    }
    if (job.m_result) {
        OnJobSucceeded(job);
        EndBatch(job, true, wxString());
        FinishCurrent();
        return true;
    }
    EndBatch(job, false, job.m_error);
    if (!job.m_error.empty()) {
        m_owner.SetUSBStatusText(job.m_error);
        // The error stays on the status line, and the job stays current and blocks the queue,
        // until the clock passes m_endTime plus ERROR_SECONDS: a job that ended at second 100
        // holds the queue until second 100 + ERROR_SECONDS is passed.
        if (now - job.m_endTime <= ERROR_SECONDS) {
            return false;
        }
    }
    // Only a link-level error turns the connection off and asks for a fresh look at the unit;
    // other errors just finish the job.
    if (m_connected && IsLinkLoss(job.m_error)) {
        m_connected = false;
        m_needRefresh = true;
    }
    if (m_connected) {
        FinishCurrent();
        return true;
    }
    // With no connection the whole queue is dropped; returning false ends this pass without
    // starting a job.
    DropConnection();
    return false;
}

void USBHandler::PollProgress(USBThread& job, int64_t now)
{
    const int percent = m_device.GetProgress();
    // 0 is taken as no progress reported, so the gauge pulses instead of showing a value.
    if (percent == 0) {
        m_owner.PulseUSBGauge();
        return;
    }
    const int shown = m_owner.GetUSBGauge();
    m_owner.SetUSBGauge(percent);
    // Only a changed percentage restarts the stall timer; a value stuck at, say, 40 lets the job
    // time out.
    if (shown != percent) {
        job.SetStartTime(now);
    }
}

// The stalled call is not interrupted and the GUI thread does not wait for
// it: the job is parked until its thread ends, and its late result is
// dropped by its serial number.
void USBHandler::GiveUp()
{
    // A stall while already disconnected drops the whole queue at once.
    if (!m_connected) {
        DropConnection();
        return;
    }
    m_connected = false;
    // Clearing this makes the next started job read the sample rate again (readSampleRate).
    m_sampleRateKnown = false;
    // Look for the unit again, as at start.
    m_needRefresh = true;
    m_owner.SetUSBStatusText(_("timed out"));
    EndBatch(*m_current, false, _("timed out"));
    // false: the stalled thread has posted nothing, so the job is parked unless its thread has
    // just finished.
    RetireCurrent(false);
}

void USBHandler::OnJobSucceeded(USBThread& job)
{
    // Any success proves the link; coming back from disconnected asks for a full refresh.
    if (!m_connected) {
        m_needRefresh = true;
        m_connected = true;
    }
    // A positive rate from the job goes to the WAV library and the owner, and stops later jobs
    // from being asked to read it.
    if (job.GetSampleRate() > 0) {
        ZantWAVSetSampleRate(job.GetSampleRate());
        m_owner.SetUnitSampleRate(job.GetSampleRate());
        m_sampleRateKnown = true;
    }
    m_owner.SetUSBGauge(100);
    m_owner.SetUSBStatusText(wxString());
}

void USBHandler::FinishCurrent()
{
    RetireCurrent(true);
}

void USBHandler::DropConnection()
{
    // Must run before the current job is retired and the queue emptied, since it reads both.
    FailAllBatches(_("No connection"));
    // A handled job has posted its result and can be disposed; otherwise it may be parked.
    RetireCurrent(m_current->m_handled);
    EmptyThreadQueue(m_queue);
    m_sampleRateKnown = false;
    m_owner.SetUSBStatusText(_("No connection"));
    m_owner.EmptyFlashTree();
}

void USBHandler::RetireCurrent(bool resultPosted)
{
    USBThread* job = m_current;
    m_current = nullptr;
    // StartHead leaves the job at the head, so it is popped here.
    if (!m_queue.empty() && m_queue.front() == job) {
        m_queue.pop_front();
    }
    // A handled job's thread has posted its result as its last act.
    if (resultPosted || job->HasFinished() || !job->WasStarted()) {
        Dispose(job);
        return;
    }
    delete m_parked;  // none: no job starts while one is parked
    // The running thread keeps using the job object; WaitingForParked deletes it once the thread
    // ends.
    m_parked = job;
}

bool USBHandler::IsJobRunning() const
{
    // The parked job counts too, since its thread may still be using the device.
    for (const USBThread* job : {m_current, m_parked}) {
        if (job != nullptr && job->WasStarted() && !job->HasFinished()) {
            return true;
        }
    }
    return false;
}

bool USBHandler::WaitingForParked()
{
    if (m_parked == nullptr) {
        return false;
    }
    // Still running: the caller must start nothing this pass.
    if (!m_parked->HasFinished()) {
        return true;
    }
    Dispose(m_parked);
    m_parked = nullptr;
    return false;
}

void USBHandler::Dispose(USBThread* job)
{
    if (job->WasStarted()) {
        job->Wait();
    }
    delete job;
}

void USBHandler::EndBatch(USBThread& job, bool succeeded, const wxString& error)
{
    // Jobs outside a batch have nothing to report.
    if (!job.m_batch) {
        return;
    }
    auto sameBatch = [&job](const USBThread* other) { return other != &job && other->m_batch == job.m_batch; };
    // A batch succeeds only with its last job: with jobs A, B and C of one batch queued, A and B
    // succeed silently and C's success calls OnComplete.
    if (succeeded && std::any_of(m_queue.begin(), m_queue.end(), sameBatch)) {
        return;
    }
    // Moving the pointer out clears job.m_batch, so this job reports its batch at most once.
    std::shared_ptr<USBJobBatch> batch = std::move(job.m_batch);
    if (succeeded) {
        // CallAfter runs the callback later from the event loop, outside this locked pass.
        CallAfter([batch] { batch->OnComplete(); });
        return;
    }
    int dropped = 0;
    // On failure the batch's other queued jobs are deleted and counted: failing A of A, B and C
    // deletes B and C and reports 2 dropped.
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (*it != &job && (*it)->m_batch == batch) {
            delete *it;
            it = m_queue.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    const wxString step = job.m_batchStep;
    CallAfter([batch, step, error, dropped] { batch->OnFailed(step, error, dropped); });
}

void USBHandler::FailAllBatches(const wxString& error)
{
    if (m_current != nullptr) {
        // A handled current job reports its own error; an unhandled one gets the given text.
        EndBatch(*m_current, false, m_current->m_handled ? m_current->m_error : error);
    }
    // The scan restarts after each EndBatch because it erases queue entries; each round clears one
    // batch's m_batch and deletes its siblings, so the loop ends.
    for (bool found = true; found;) {
        found = false;
        for (USBThread* job : m_queue) {
            if (job->m_batch) {
                EndBatch(*job, false, error);
                found = true;
                break;
            }
        }
    }
}

void USBHandler::StartHead()
{
    // The head stays in the queue while it runs; RetireCurrent pops it.
    USBThread* job = m_queue.front();
    m_current = job;
    // A job with BUSY_NONE leaves the busy display as it is.
    if (job->m_busyCode != BUSY_NONE) {
        m_owner.SetBusy(job->m_busyCode);
    }
    USBJobContext context;
    context.device = &m_device;
    context.clock = &m_clock;
    // Each start gets a new serial, matched against the event's extra long in OnUSBEvent.
    context.serial = ++m_lastSerial;
    context.readSampleRate = !m_sampleRateKnown;
    const wxString unready = job->Prepare();
    // A non-empty text from Prepare means the job cannot run; Refuse gets that text instead of the
    // job being run.
    if (!unready.empty()) {
        job->Refuse(this, context, unready);
        return;
    }
    job->Run(this, context);
}

void USBHandler::ServiceEmptyQueue()
{
    if (m_skipIdleOnce) {
        m_skipIdleOnce = false;
        return;
    }
    if (m_needRefresh) {
        // After a reconnection the version is queued first, then the program list.
        Add(new USBGetSoftwareVersionThread);
        Add(new USBGetProgramListThread);
        return;
    }
    // No automatic reads while the owner has a program open for editing (number 0 or above).
    if (m_owner.GetEditedProgramNumber() >= 0) {
        return;
    }
    // Otherwise fetch what the owner lacks: the program list while the flash tree has no root,
    // else the firmware version while it is unknown (below 0).
    if (!m_owner.FlashTreeHasRoot()) {
        Add(new USBGetProgramListThread);
    } else if (m_owner.GetUnitVersion() < 0) {
        Add(new USBGetSoftwareVersionThread);
    }
}

void USBHandler::OnUSBEvent(wxNotifyEvent& event)
{
    USBThread* job = m_current;
    // A late result of a job given up or deleted is nobody's.
    if (job == nullptr || job->GetSerial() != event.GetExtraLong() || job->m_jobId != event.GetId() || job->m_handled) {
        return;
    }
    // The owner reads the job's results here; m_handled then lets the next pass finish the job and
    // makes any repeated event with this serial be ignored.
    m_owner.HandleUSBResult(*job);
    job->m_handled = true;
}
