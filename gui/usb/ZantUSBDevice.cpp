/*
 * Maps each device call one to one onto the ZantUSB function of the same name, passing arguments
 * and results straight through. Only the progress and error calls add anything: they turn the
 * library's out-parameter and C string into plain return values.
 */
#include "ZantUSBDevice.h"

#include "ZantUSB.h"

bool ZantUSBDevice::GetProgramList(CProgramFile (&list)[99]) { return ZantUSBGetProgramList(list); }
bool ZantUSBDevice::SetSampleInfo(const CSampleInfo& info) { return ZantUSBSetSampleInfo(info); }
bool ZantUSBDevice::GetProgram(int program, CProgramFile& out, int mask)
{
    return ZantUSBGetProgram(program, out, mask);
}
bool ZantUSBDevice::SendProgram(const CProgramFile& program, int mask) { return ZantUSBSendProgram(program, mask); }
bool ZantUSBDevice::EraseAllPrograms() { return ZantUSBEraseAllPrograms(); }
bool ZantUSBDevice::EraseProgram(int program) { return ZantUSBEraseProgram(program); }
bool ZantUSBDevice::EraseSample(int program, int loop) { return ZantUSBEraseSample(program, loop); }
bool ZantUSBDevice::SetCustomLoopGroup(const stCustomGroup& group) { return ZantUSBSetCustomLoopGroup(group); }
bool ZantUSBDevice::GetCustomLoopGroup(stCustomGroup& group) { return ZantUSBGetCustomLoopGroup(group); }
bool ZantUSBDevice::ProtectProgram(int program, bool protect) { return ZantUSBProtectProgram(program, protect); }
bool ZantUSBDevice::GetProgramProtect(bool (&flags)[99]) { return ZantUSBGetProgramProtect(flags); }
bool ZantUSBDevice::GetFlashUsage(int& percent) { return ZantUSBGetFlashUsage(percent); }
bool ZantUSBDevice::GetSoftwareVersion(std::string& text, int& version, int& beta)
{
    return ZantUSBGetSoftwareVersion(text, version, beta);
}
bool ZantUSBDevice::GetSampleRate(float& rate) { return ZantUSBGetSampleRate(rate); }

int ZantUSBDevice::GetProgress()
{
    int percent = 0;
    // The library's success flag is ignored; if it leaves percent untouched, 0 is returned.
    ZantUSBGetProgress(percent);
    return percent;
}

std::string ZantUSBDevice::GetLastError()
{
    const char* text = ZantUSBGetLastError();
    // A null library text becomes an empty string, so callers can compare or convert it without a
    // null check.
    return text != nullptr ? text : "";
}
