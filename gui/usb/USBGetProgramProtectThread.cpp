/*
 * A job that fills its 99 protection flags, one per program, from the unit in one call.
 */
#include "USBGetProgramProtectThread.h"

#include "GUIIds.h"
#include "USBDevice.h"

USBGetProgramProtectThread::USBGetProgramProtectThread() : USBThread(ID_USB_GET_PROGRAM_PROTECT) {}

bool USBGetProgramProtectThread::RunUSB(USBDevice& device)
{
    return device.GetProgramProtect(m_protectFlags);
}
