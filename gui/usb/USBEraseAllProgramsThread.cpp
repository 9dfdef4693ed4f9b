/*
 * A job that erases every program of the unit in one device call, shown as the erase busy state.
 */
#include "USBEraseAllProgramsThread.h"

#include "GUIIds.h"
#include "USBDevice.h"

USBEraseAllProgramsThread::USBEraseAllProgramsThread() : USBThread(ID_USB_ERASE_ALL_PROGRAMS)
{
    m_busyCode = BUSY_ERASE;
}

bool USBEraseAllProgramsThread::RunUSB(USBDevice& device)
{
    return device.EraseAllPrograms();
}
