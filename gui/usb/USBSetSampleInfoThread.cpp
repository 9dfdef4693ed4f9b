/*
 * Sends the loop record copied at construction to the device; the call's result is the job's
 * success.
 */
#include "USBSetSampleInfoThread.h"

#include "GUIIds.h"
#include "USBDevice.h"

USBSetSampleInfoThread::USBSetSampleInfoThread(const CSampleInfo& info)
    : USBThread(ID_USB_SET_SAMPLE_INFO), m_info(info) {}

bool USBSetSampleInfoThread::RunUSB(USBDevice& device)
{
    return device.SetSampleInfo(m_info);
}
