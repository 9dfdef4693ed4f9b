/*
 * A job that erases one loop of one program, both fixed at construction, in a single device call,
 * under the erase busy state.
 */
#include "USBEraseSampleThread.h"

#include "GUIIds.h"
#include "USBDevice.h"

USBEraseSampleThread::USBEraseSampleThread(int program, int loop)
    : USBThread(ID_USB_ERASE_SAMPLE), m_programNumber(program), m_loopIndex(loop)
{
    m_busyCode = BUSY_ERASE;
}

bool USBEraseSampleThread::RunUSB(USBDevice& device)
{
    return device.EraseSample(m_programNumber, m_loopIndex);
}
