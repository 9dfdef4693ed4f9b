#pragma once

#include <string>

#include "CProgramFile.h"
#include "CSampleInfo.h"
#include "ZantUSBExport.h"
#include "stCustomGroup.h"

// The device library's flat interface. Every function but ZantUSBCleanUp,
// ZantUSBCancelGetProgram, ZantUSBGetLastError and ZantUSBGetProgress first
// prepares the link (opens the bridge once, resets the link and the unit), so
// each call lasts seconds. Calls are serialised: one runs at a time, the
// others wait; progress, cancel and the last error never wait. A cancel
// given while a program read waits for its turn is kept for that read.
//
// With VTPRO_EMULATED_UNIT naming a folder, the library talks to an emulated
// unit whose flash is kept in that folder instead of the bridge;
// VTPRO_LINK_TIME_SCALE scales the link's waits. Both are read when the
// device object is made: at the first call and after ZantUSBCleanUp.

extern "C" {

typedef void (*ZantUSBMessageCallback)(void* user, const char* text);
typedef void (*ZantUSBProgressCallback)(void* user, int percent);
typedef void (*ZantUSBDoneCallback)(void* user, bool ok);

// Asks a running program read to stop at its next data packet.
ZANTUSB_API bool ZantUSBCancelGetProgram();
// Closes the bridge and drops the device object.
ZANTUSB_API void ZantUSBCleanUp();
ZANTUSB_API bool ZantUSBEraseAllPrograms();
ZANTUSB_API bool ZantUSBEraseProgram(int program);
ZANTUSB_API bool ZantUSBEraseSample(int program, int loop);
ZANTUSB_API bool ZantUSBGetCustomLoopGroup(stCustomGroup& group);
ZANTUSB_API bool ZantUSBGetFlashUsage(int& percent);
// "Not connected" while no device object exists; otherwise the reason of
// the last failure. The text may be replaced by the next failure.
ZANTUSB_API const char* ZantUSBGetLastError();
// out's selected loops must point at sample memory laid out beforehand.
ZANTUSB_API bool ZantUSBGetProgram(int program, CProgramFile& out, int mask);
ZANTUSB_API bool ZantUSBGetProgramInfo(int program, CProgramFile& out, int mask);
ZANTUSB_API bool ZantUSBGetProgramList(CProgramFile (&list)[CProgramFile::NUM_PROGRAMS]);
ZANTUSB_API bool ZantUSBGetProgramProtect(bool (&flags)[CProgramFile::NUM_PROGRAMS]);
ZANTUSB_API bool ZantUSBGetProgress(int& percent);
ZANTUSB_API bool ZantUSBGetSampleRate(float& rate);
ZANTUSB_API bool ZantUSBGetSoftwareVersion(std::string& text, int& major, int& minor);
ZANTUSB_API bool ZantUSBIsConnected();
ZANTUSB_API bool ZantUSBProtectProgram(int program, bool protect);
ZANTUSB_API bool ZantUSBSendProgram(const CProgramFile& program, int mask);
ZANTUSB_API bool ZantUSBSetCustomLoopGroup(const stCustomGroup& group);
// The records of the loops in mask, A to F, then the protection; stops at
// the first failure.
ZANTUSB_API bool ZantUSBSetProgramInfoAtom(const CProgramFile& program, unsigned mask, bool protect);
ZANTUSB_API bool ZantUSBSetSampleInfo(const CSampleInfo& info);
// Replaces the unit's firmware. The callbacks run on the calling thread; a
// call back into this library from them fails at once with
// CALLBACK_REENTERED, except for progress, cancel and the last error. None
// is called when the unit cannot be reached.
ZANTUSB_API bool ZantUSBUpgradeFirmware(const char* path, ZantUSBMessageCallback message, void* messageUser,
                                        ZantUSBProgressCallback progress, void* progressUser, ZantUSBDoneCallback done,
                                        void* doneUser);
ZANTUSB_API bool ZantUSBUpgradeFirmware1(const char* path);
}
