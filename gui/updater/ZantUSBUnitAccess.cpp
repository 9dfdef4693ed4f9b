/*
 * Forwards the unit calls to the device library's plain functions, turning strings into C strings
 * and back.
 */
#include "ZantUSBUnitAccess.h"

bool ZantUSBUnitAccess::GetSoftwareVersion(std::string& text, int& version, int& beta)
{
    return ZantUSBGetSoftwareVersion(text, version, beta);
}

bool ZantUSBUnitAccess::UpgradeFirmware(const std::string& path, ZantUSBMessageCallback message,
                                        ZantUSBProgressCallback progress, ZantUSBDoneCallback done, void* user)
{
    // The one user pointer is passed for all three callbacks, so each gets the same context.
    return ZantUSBUpgradeFirmware(path.c_str(), message, user, progress, user, done, user);
}

std::string ZantUSBUnitAccess::LastError()
{
    const char* text = ZantUSBGetLastError();
    // A null text from the library becomes an empty string.
    return text ? text : "";
}
