/*
 * A job that erases the program numbered at construction in one device call, under the erase busy
 * state.
 */
#include "USBEraseProgramThread.h"

#include "GUIIds.h"
#include "USBDevice.h"

USBEraseProgramThread::USBEraseProgramThread(int program)
    : USBThread(ID_USB_ERASE_PROGRAM), m_programNumber(program)
{
    m_busyCode = BUSY_ERASE;
}

bool USBEraseProgramThread::RunUSB(USBDevice& device)
{
    return device.EraseProgram(m_programNumber);
}
