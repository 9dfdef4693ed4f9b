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
// The calling thread holds _usbLock: a callback of the running call has
// called back into the library, which would wait on itself for ever.
thread_local bool _insideCall = false;
// Program reads waiting for the lock or running. A cancel given while one
// is in flight is kept for it; one given while none is, is forgotten when
// the next read arrives.
std::atomic<int> _readsInFlight{0};

// Runs op under the lock, unless this thread already holds it.
template <typename Op>
bool Locked(Op op)
{
    if (_insideCall) {
        USB_ERROR(CALLBACK_REENTERED);
        return false;
    }
    std::lock_guard<std::mutex> hold(_usbLock);
    _insideCall = true;
    struct Leave {
        ~Leave() { _insideCall = false; }
    } leave;
    return op();
}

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
    return Locked([&] { return SetupComms() && op(*_usbDelegate.load()); });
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
    Locked([] {
        std::unique_ptr<USBDelegate> device(_usbDelegate.exchange(nullptr));
        if (device) {
            device->Close();
        }
        return true;
    });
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
    if (_readsInFlight.fetch_add(1) == 0) {
        // No read was waiting or running: a cancel given before is stale.
        USBDelegate::abort = false;
    }
    struct Leave {
        ~Leave() { _readsInFlight.fetch_sub(1); }
    } leave;
    return Prepared([&](USBDelegate& d) { return d.GetProgram(program, out, mask); });
}

bool ZantUSBGetProgramInfo(int program, CProgramFile& out, int mask)
{
    return Prepared([&](USBDelegate& d) { return d.GetProgramInfo(program, out, mask); });
}

bool ZantUSBGetProgramList(CProgramFile (&list)[CProgramFile::NUM_PROGRAMS])
{
    return Prepared([&](USBDelegate& d) { return d.GetProgramList(list); });
}

bool ZantUSBGetProgramProtect(bool (&flags)[CProgramFile::NUM_PROGRAMS])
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
    return Prepared([&](USBDelegate& d) { return d.UpgradeFirmware(params); });
}

bool ZantUSBUpgradeFirmware1(const char* path)
{
    return ZantUSBUpgradeFirmware(path, LoaderMessageCallback, nullptr, LoaderProgressCallback, nullptr,
                                  LoaderTerminatedCallback, nullptr);
}
}
