#include "ZantUSB.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "LoaderParams.h"
#include "USBDelegate.h"
#include "USBDeviceFactory.h"
#include "USBErrors.h"

// The one device object, made by the first prepared call.
std::atomic<USBDelegate*> _usbDelegate{nullptr};

namespace {

// Serialises every call that drives the link, so the program's GUI thread,
// a device job and the updater never talk to the unit at once.
std::mutex _usbLock;

bool SetupComms()
{
    USBDelegate* device = _usbDelegate.load();
    if (device == nullptr) {
        device = USBDeviceFactory::Create().release();
        _usbDelegate.store(device);
    }
    if (!device->Open()) {
        return false;
    }
    device->Reset();
    return device->ResetDevice();
}

// Runs op on the prepared device under the lock; false when the preparation
// failed.
template <typename Op>
bool Prepared(Op op)
{
    std::lock_guard<std::mutex> hold(_usbLock);
    if (!SetupComms()) {
        return false;
    }
    return op(*_usbDelegate.load());
}

bool UpgradeFirmwareUnlocked(LoaderParams& params)
{
    if (!SetupComms()) {
        return false;
    }
    return _usbDelegate.load()->UpgradeFirmware(params);
}

void LoaderMessageCallback(void*, const char*) {}
void LoaderProgressCallback(void*, int) {}
void LoaderTerminatedCallback(void*, bool) {}

__attribute__((constructor)) void LibraryLoaded()
{
    std::fputs("ZantUSB.dll is loaded\n", stderr);
}

__attribute__((destructor)) void LibraryFreed()
{
    std::fputs("ZantUSB.dll is freed\n", stderr);
}

}  // namespace

extern "C" {

bool ZantUSBCancelGetProgram()
{
    USBDelegate::abort = true;
    return true;
}

void ZantUSBCleanUp()
{
    std::lock_guard<std::mutex> hold(_usbLock);
    std::unique_ptr<USBDelegate> device(_usbDelegate.exchange(nullptr));
    if (device) {
        device->Close();
    }
}

bool ZantUSBEraseAllPrograms()
{
    return Prepared([](USBDelegate& d) { return d.EraseAllPrograms(); });
}

bool ZantUSBEraseProgram(int program)
{
    return Prepared([&](USBDelegate& d) { return d.EraseProgram(program); });
}

bool ZantUSBEraseSample(int program, int loop)
{
    return Prepared([&](USBDelegate& d) { return d.EraseSample(program, loop); });
}

bool ZantUSBGetCustomLoopGroup(stCustomGroup& group)
{
    return Prepared([&](USBDelegate& d) { return d.GetCustomLoopGroup(group); });
}

bool ZantUSBGetFlashUsage(int& percent)
{
    return Prepared([&](USBDelegate& d) { return d.GetFlashUsage(percent); });
}

const char* ZantUSBGetLastError()
{
    if (_usbDelegate.load() == nullptr) {
        return "Not connected";
    }
    return USBErrors_get_error_string();
}

bool ZantUSBGetProgram(int program, CProgramFile& out, int mask)
{
    std::lock_guard<std::mutex> hold(_usbLock);
    // Cleared once the link is this call's: a cancel meant for an earlier
    // read is forgotten, one given during the preparation stops this read.
    USBDelegate::abort = false;
    return SetupComms() && _usbDelegate.load()->GetProgram(program, out, mask);
}

bool ZantUSBGetProgramInfo(int program, CProgramFile& out, int mask)
{
    return Prepared([&](USBDelegate& d) { return d.GetProgramInfo(program, out, mask); });
}

bool ZantUSBGetProgramList(CProgramFile (&list)[99])
{
    return Prepared([&](USBDelegate& d) { return d.GetProgramList(list); });
}

bool ZantUSBGetProgramProtect(bool (&flags)[99])
{
    return Prepared([&](USBDelegate& d) { return d.GetProgramProtect(flags); });
}

bool ZantUSBGetProgress(int& percent)
{
    percent = USBDelegate::progress;
    return true;
}

bool ZantUSBGetSampleRate(float& rate)
{
    return Prepared([&](USBDelegate& d) { return d.GetSampleRate(rate); });
}

bool ZantUSBGetSoftwareVersion(std::string& text, int& major, int& minor)
{
    return Prepared([&](USBDelegate& d) {
        char* unit = nullptr;
        d.GetSoftwareVersion(major, minor, unit);
        text = unit;
        return true;
    });
}

bool ZantUSBIsConnected()
{
    return Prepared([](USBDelegate&) { return true; });
}

bool ZantUSBProtectProgram(int program, bool protect)
{
    return Prepared([&](USBDelegate& d) { return d.ProtectProgram(program, protect); });
}

bool ZantUSBSendProgram(const CProgramFile& program, int mask)
{
    return Prepared([&](USBDelegate& d) { return d.SendProgram(program, mask); });
}

bool ZantUSBSetCustomLoopGroup(const stCustomGroup& group)
{
    return Prepared([&](USBDelegate& d) { return d.SetCustomLoopGroup(group); });
}

bool ZantUSBSetProgramInfoAtom(const CProgramFile& program, unsigned mask, bool protect)
{
    return Prepared([&](USBDelegate& d) {
        for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
            if ((mask & (1u << n)) != 0 && !d.SetSampleInfo(program.m_cSampleFiles[n].m_cInfo)) {
                return false;
            }
        }
        return d.ProtectProgram(program.m_nProgramNumber, protect);
    });
}

bool ZantUSBSetSampleInfo(const CSampleInfo& info)
{
    return Prepared([&](USBDelegate& d) { return d.SetSampleInfo(info); });
}

bool ZantUSBUpgradeFirmware(const char* path, ZantUSBMessageCallback message, void* messageUser,
                            ZantUSBProgressCallback progress, void* progressUser, ZantUSBDoneCallback done,
                            void* doneUser)
{
    LoaderParams params;
    std::memset(&params, 0, sizeof params);
    params.path = path;
    params.message = message;
    params.messageUser = messageUser;
    params.progress = progress;
    params.progressUser = progressUser;
    params.done = done;
    params.doneUser = doneUser;
    std::lock_guard<std::mutex> hold(_usbLock);
    return UpgradeFirmwareUnlocked(params);
}

bool ZantUSBUpgradeFirmware1(const char* path)
{
    return ZantUSBUpgradeFirmware(path, LoaderMessageCallback, nullptr, LoaderProgressCallback, nullptr,
                                  LoaderTerminatedCallback, nullptr);
}
}
