#pragma once

#include <wx/string.h>

class USBThread;

// What the job queue drives on the controller that owns it: its mode, busy
// state, status field 2, the USB gauge, the flash playlist and the unit's
// state. Everything here is called on the GUI thread.
class USBHandlerOwner {
public:
    virtual ~USBHandlerOwner() = default;

    // Jobs are started, finished and given up only while this is positive.
    virtual int GetMode() const = 0;
    virtual void SetBusy(int busyCode) = 0;
    // Field 2 of the status bar.
    virtual void SetUSBStatusText(const wxString& text) = 0;
    virtual int GetUSBGauge() const = 0;
    virtual void SetUSBGauge(int percent) = 0;
    virtual void PulseUSBGauge() = 0;
    virtual bool FlashTreeHasRoot() const = 0;
    // Deletes every item of the flash playlist.
    virtual void EmptyFlashTree() = 0;
    // The composer's program number; negative while it holds no unit program.
    virtual int GetEditedProgramNumber() const = 0;
    // The unit's firmware version times 100; negative while unknown.
    virtual int GetUnitVersion() const = 0;
    // The unit's sample rate, read on a job's thread after a new connection;
    // the controller keeps it for whoever needs it later.
    virtual void SetUnitSampleRate(float rate) = 0;
    // The current job's result event has arrived: carry the outcome into the
    // program. The job may clear its m_result; it is marked handled after.
    virtual void HandleUSBResult(USBThread& job) = 0;
};
