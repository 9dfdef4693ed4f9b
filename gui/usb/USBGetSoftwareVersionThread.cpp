/*
 * A job that reads the firmware version into locals and copies the number and beta only on
 * success, so both stay -1 after a failed read; the version text is discarded.
 */
#include "USBGetSoftwareVersionThread.h"

#include <string>

#include "GUIIds.h"
#include "USBDevice.h"

USBGetSoftwareVersionThread::USBGetSoftwareVersionThread() : USBThread(ID_USB_GET_SOFTWARE_VERSION) {}

bool USBGetSoftwareVersionThread::RunUSB(USBDevice& device)
{
    std::string text;
    int version = 0;
    int beta = 0;
    if (!device.GetSoftwareVersion(text, version, beta)) {
        return false;
    }
    m_version = version;
    m_beta = beta;
    return true;
}
