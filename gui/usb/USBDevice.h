#pragma once

#include <string>

#include "CProgramFile.h"
#include "CSampleInfo.h"
#include "stCustomGroup.h"

// The device calls the jobs and the job queue make. Every call but
// GetProgress and GetLastError talks to the unit and lasts seconds, so it is
// made on a job's thread only.
class USBDevice {
public:
    virtual ~USBDevice() = default;

    virtual bool GetProgramList(CProgramFile (&list)[99]) = 0;
    virtual bool SetSampleInfo(const CSampleInfo& info) = 0;
    virtual bool GetProgram(int program, CProgramFile& out, int mask) = 0;
    virtual bool SendProgram(const CProgramFile& program, int mask) = 0;
    virtual bool EraseAllPrograms() = 0;
    virtual bool EraseProgram(int program) = 0;
    virtual bool EraseSample(int program, int loop) = 0;
    virtual bool SetCustomLoopGroup(const stCustomGroup& group) = 0;
    virtual bool GetCustomLoopGroup(stCustomGroup& group) = 0;
    virtual bool ProtectProgram(int program, bool protect) = 0;
    virtual bool GetProgramProtect(bool (&flags)[99]) = 0;
    virtual bool GetFlashUsage(int& percent) = 0;
    virtual bool GetSoftwareVersion(std::string& text, int& version, int& beta) = 0;
    virtual bool GetSampleRate(float& rate) = 0;

    // The running operation's progress percent; no device call.
    virtual int GetProgress() = 0;
    // The reason of the last failure, copied: the next failure replaces it.
    virtual std::string GetLastError() = 0;
};
