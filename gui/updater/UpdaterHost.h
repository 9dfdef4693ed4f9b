#pragma once

class wxWindow;

// What the update procedure needs from the program around it. The
// controller implements it; every call comes from the GUI thread.
class UpdaterHost {
public:
    virtual ~UpdaterHost() = default;

    // The window the update dialog is shown over.
    virtual wxWindow* UpdaterParent() = 0;
    // Stops starting device jobs until LeaveUpdating; a job already
    // running goes on to its end.
    virtual void EnterUpdating() = 0;
    virtual void LeaveUpdating() = 0;
    // Whether a device job started before the updater is still running:
    // the device library must not be used by both at once.
    virtual bool IsDeviceJobRunning() = 0;
    // The unit's firmware may have changed: its version is read again.
    virtual void ForgetUnitVersion() = 0;
    // An installer has been started: the program closes so it can replace
    // it.
    virtual void CloseForInstaller() = 0;
};
