#pragma once

class GUIController;
class USBSendProgramAtomThread;
class USBThread;

// The result handlers of the jobs that read, write and erase programs and
// loops and set the custom group and protection: each carries a finished
// job's outcome into the trees, the temporary cache, the composer and the
// controller's copies of the unit's state. The job queue has already made
// sure the event is the current job's. GUI thread only.
class JobResults {
public:
    explicit JobResults(GUIController& controller);

    // True when the job is of a kind handled here.
    bool Handle(USBThread& job);

private:
    void OnGetProgram(USBThread& job);
    void OnSendProgram(USBThread& job);
    void OnSetSampleInfo(USBThread& job);
    void OnRefreshAfter(USBThread& job);
    void OnSetCustomLoopGroup(USBThread& job);
    void OnProtectProgram(USBThread& job);
    // Status field 2: why a cache file could not be written.
    void ShowCacheError();
    void RemoveCacheFiles(USBSendProgramAtomThread& job);
    // Greys the unit's items of the program whose files the cache lacks.
    void EnableFlashItems(int number);

    GUIController& m_c;
};
