/*
 * Runs a job's device work on a joinable thread and reports back by posting an event to the result
 * handler. Run or Refuse first fixes the handler, context and serial. Entry records the start time
 * and does the work. OnExit records the end time, fills in the device's error text and posts the
 * result. m_finished is set only after that, so the GUI thread sees it once the event is queued.
 */
#include "USBThread.h"

#include <wx/intl.h>

#include "JobClock.h"
#include "USBDevice.h"
#include "USBEvent.h"

USBThread::USBThread(int id) : wxThread(wxTHREAD_JOINABLE), m_jobId(id) {}

USBThread::~USBThread() = default;

wxString USBThread::Prepare()
{
    return wxString();
}

bool USBThread::Run(wxEvtHandler* resultHandler, const USBJobContext& context)
{
    m_resultHandler = resultHandler;
    m_context = context;
    m_serial = context.serial;
    // m_started is set only when the thread really runs, so the handler never waits on a thread
    // that was never created.
    if (StartThread() == wxTHREAD_NO_ERROR) {
        m_started = true;
        return true;
    }
    Refuse(resultHandler, context, _("The device job could not be started"));
    return false;
}

void USBThread::Refuse(wxEvtHandler* resultHandler, const USBJobContext& context, const wxString& why)
{
    m_resultHandler = resultHandler;
    m_context = context;
    m_serial = context.serial;
    const int64_t now = context.clock->Now();
    m_startTime.store(now);
    m_endTime = now;
    m_result = false;
    m_error = why;
    PostResult();
    m_finished.store(true, std::memory_order_release);
}

wxThreadError USBThread::StartThread()
{
    const wxThreadError created = Create();
    if (created != wxTHREAD_NO_ERROR) {
        return created;
    }
    return wxThread::Run();
}

wxThread::ExitCode USBThread::Entry()
{
    m_startTime.store(m_context.clock->Now());
    m_result = RunUSB(*m_context.device);
    // The rate is read only after a successful job and only when the context asks for it; a failed
    // read leaves it at 0.
    if (m_result && m_context.readSampleRate) {
        float rate = 0;
        if (m_context.device->GetSampleRate(rate)) {
            m_sampleRate = rate;
        }
    }
    return 0;
}

void USBThread::OnExit()
{
    m_endTime = m_context.clock->Now();
    // A job that failed after the device work (writing its files) has
    // already said why.
    if (!m_result && m_error.empty()) {
        const std::string text = m_context.device->GetLastError();
        // The library's text No error becomes an empty error, and any other text is kept.
        m_error = text == "No error" ? wxString() : wxString::FromAscii(text.c_str());
    }
    PostResult();
    m_finished.store(true, std::memory_order_release);
}

void USBThread::PostResult()
{
    if (m_resultHandler == nullptr) {
        return;
    }
    wxNotifyEvent event(wxEVT_USB_EVENT, m_jobId);
    event.SetExtraLong(m_serial);
    m_resultHandler->AddPendingEvent(event);
}
