#pragma once

#include <wx/event.h>

// The result event of a device job: a notify event whose id is the job's id
// and whose extra long is the job's serial number, so a late result of a job
// that is no longer current can be told apart from the current job's.
wxDECLARE_EVENT(wxEVT_USB_EVENT, wxNotifyEvent);
