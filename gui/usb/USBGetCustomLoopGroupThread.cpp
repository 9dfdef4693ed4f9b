/*
 * A job that reads the unit's custom loop group straight into its m_group for the result handler.
 */
#include "USBGetCustomLoopGroupThread.h"

#include "GUIIds.h"
#include "USBDevice.h"

USBGetCustomLoopGroupThread::USBGetCustomLoopGroupThread() : USBThread(ID_USB_GET_CUSTOM_LOOP_GROUP) {}

bool USBGetCustomLoopGroupThread::RunUSB(USBDevice& device)
{
    return device.GetCustomLoopGroup(m_group);
}
