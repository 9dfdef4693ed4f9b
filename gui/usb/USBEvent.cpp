/*
 * Defines the event type that device jobs post their results with.
 */
#include "USBEvent.h"

wxDEFINE_EVENT(wxEVT_USB_EVENT, wxNotifyEvent);
