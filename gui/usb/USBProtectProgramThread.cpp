/*
 * Runs the device's protect call for one program with the flag fixed at construction; the call's
 * result is the job's success.
 */
#include "USBProtectProgramThread.h"

#include "GUIIds.h"
#include "USBDevice.h"

USBProtectProgramThread::USBProtectProgramThread(int program, bool protect)
    : USBThread(ID_USB_PROTECT_PROGRAM), m_programNumber(program), m_protect(protect) {}

bool USBProtectProgramThread::RunUSB(USBDevice& device)
{
    return device.ProtectProgram(m_programNumber, m_protect);
}
