/*
 * A job that fills its 99 program records from the unit in one device call.
 */
#include "USBGetProgramListThread.h"

#include "GUIIds.h"
#include "USBDevice.h"

USBGetProgramListThread::USBGetProgramListThread() : USBThread(ID_USB_GET_PROGRAM_LIST) {}

bool USBGetProgramListThread::RunUSB(USBDevice& device)
{
    return device.GetProgramList(m_programs);
}
