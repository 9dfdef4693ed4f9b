/*
 * A job that reads flash usage into a local first, so m_percent changes only when the device call
 * succeeds.
 */
#include "USBGetFlashUsageThread.h"

#include "GUIIds.h"
#include "USBDevice.h"

USBGetFlashUsageThread::USBGetFlashUsageThread() : USBThread(ID_USB_GET_FLASH_USAGE) {}

bool USBGetFlashUsageThread::RunUSB(USBDevice& device)
{
    int percent = 0;
    if (!device.GetFlashUsage(percent)) {
        return false;
    }
    m_percent = percent;
    return true;
}
