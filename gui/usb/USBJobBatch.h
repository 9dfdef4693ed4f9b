#pragma once

#include <wx/string.h>

// Jobs that only make sense together, such as a restore (erase the unit,
// then send each program) or a backup (read every program). The queue ends a
// batch at its first failure: the batch's jobs still waiting are dropped
// unrun, so the unit is never left half-written by steps that could no
// longer succeed. The batch hears once how it ended, from the event loop
// after the queue's step, so it may ask the user or queue jobs of its own.
class USBJobBatch {
public:
    virtual ~USBJobBatch() = default;

    // Every job of the batch succeeded.
    virtual void OnComplete() = 0;
    // The step that failed (the job's m_batchStep), the failure's text
    // (possibly empty) and how many of the batch's jobs were dropped unrun.
    virtual void OnFailed(const wxString& step, const wxString& error, int dropped) = 0;
};
