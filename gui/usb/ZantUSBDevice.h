/*
 * Declares the concrete device that the job threads call, with the USBDevice calls backed by the
 * ZantUSB library.
 */
#pragma once

#include "USBDevice.h"

// The device calls of the ZantUSB library.
class ZantUSBDevice : public USBDevice {
public:
    // The list array, and the flags array below, are taken by reference with the size 99 fixed in
    // the type, so a caller cannot pass a shorter array.
    bool GetProgramList(CProgramFile (&list)[99]) override;
    bool SetSampleInfo(const CSampleInfo& info) override;
    bool GetProgram(int program, CProgramFile& out, int mask) override;
    bool SendProgram(const CProgramFile& program, int mask) override;
    bool EraseAllPrograms() override;
    bool EraseProgram(int program) override;
    bool EraseSample(int program, int loop) override;
    bool SetCustomLoopGroup(const stCustomGroup& group) override;
    bool GetCustomLoopGroup(stCustomGroup& group) override;
    bool ProtectProgram(int program, bool protect) override;
    bool GetProgramProtect(bool (&flags)[99]) override;
    bool GetFlashUsage(int& percent) override;
    bool GetSoftwareVersion(std::string& text, int& version, int& beta) override;
    bool GetSampleRate(float& rate) override;
    int GetProgress() override;
    std::string GetLastError() override;
};
