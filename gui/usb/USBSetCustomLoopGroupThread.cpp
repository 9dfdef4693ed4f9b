/*
 * Writes the group copied at construction through the device, and carries the save busy code while
 * queued.
 */
#include "USBSetCustomLoopGroupThread.h"

#include "GUIIds.h"
#include "USBDevice.h"

USBSetCustomLoopGroupThread::USBSetCustomLoopGroupThread(const stCustomGroup& group)
    : USBThread(ID_USB_SET_CUSTOM_LOOP_GROUP), m_group(group)
{
    m_busyCode = BUSY_SAVE;
}

bool USBSetCustomLoopGroupThread::RunUSB(USBDevice& device)
{
    return device.SetCustomLoopGroup(m_group);
}
