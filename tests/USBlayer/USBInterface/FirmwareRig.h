/*
 * Test fixture that drives a USBDelegate against an emulated unit, through an EmulatedBridge on a
 * shared virtual clock, and records what an upgrade reports. Write puts a firmware file, with at
 * most one injected fault, into a fresh temporary file. Upgrade runs the delegate's firmware
 * upgrade on that path and sends its message, progress and done callbacks into the rig's vectors.
 * LoaderFrames then picks out the frames with id 0x60 that the unit accepted. When the rig is
 * destroyed, its temporary files are removed and the debug flags are cleared.
 */
#pragma once

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EmulatedBridge.h"
#include "FirmwareWriter.h"
#include "LoaderParams.h"
#include "USBDebug.h"
#include "USBDelegate.h"
#include "UnitDevice.h"
#include "VirtualClock.h"

// The device object joined to a whole emulated unit (programs and loader)
// over its byte stream, on virtual time, with an upgrade's callbacks
// recorded.
struct FirmwareRig {
    // Opens the device and runs both of its resets in this order before any test step, so every
    // test starts from the same state.
    FirmwareRig()
    {
        device->Open();
        device->Reset();
        device->ResetDevice();
    }
    ~FirmwareRig()
    {
        USBDebug_set_flags(0);
        for (const std::string& path : files) {
            std::remove(path.c_str());
        }
    }

    // Writes the firmware file into a fresh temporary file; its path.
    std::string Write(const FirmwareWriter& writer, FirmwareWriter::Fault fault = FirmwareWriter::Fault::None)
    {
        // mkstemp fills in the XXXXXX in place and creates the file. Only the name is kept: the
        // descriptor is closed at once, because the writer opens the file again by path.
        char name[] = "/tmp/vtpro_fw_XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) {
            close(fd);
        }
        // The path is recorded before anything is written, so the destructor removes the file even
        // if writing goes wrong.
        files.push_back(name);
        writer.write(name, fault);
        return name;
    }

    bool Upgrade(const std::string& path)
    {
        // The callbacks are capture-less lambdas, which convert to plain function pointers, and
        // each one gets this rig back through its user pointer. params.path borrows the caller's
        // string, so that string must outlive the call.
        LoaderParams params{};
        params.path = path.c_str();
        params.message = [](void* user, const char* text) {
            static_cast<FirmwareRig*>(user)->messages.push_back(text);
        };
        params.messageUser = this;
        params.progress = [](void* user, int percent) { static_cast<FirmwareRig*>(user)->percents.push_back(percent); };
        params.progressUser = this;
        params.done = [](void* user, bool ok) { static_cast<FirmwareRig*>(user)->done.push_back(ok); };
        params.doneUser = this;
        return device->UpgradeFirmware(params);
    }

    // The loader frames the unit accepted.
    std::vector<UnitFrame> LoaderFrames() const
    {
        std::vector<UnitFrame> out;
        for (const UnitFrame& f : unit->accepted()) {
            if (f.id == 0x60) {
                out.push_back(f);
            }
        }
        return out;
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<UnitDevice> emulated = std::make_shared<UnitDevice>();
    // This is an aliasing pointer: it shares ownership of the UnitDevice but points at the unit
    // inside it, so the unit stays alive as long as either pointer does.
    std::shared_ptr<EmulatedUnit> unit{emulated, &emulated->unit()};
    // Declared after clock and unit, because members are built in declaration order and the bridge
    // needs both.
    std::unique_ptr<USBDelegate> device =
        std::make_unique<USBDelegate>(std::make_unique<EmulatedBridge>(unit, clock), clock);
    std::vector<std::string> messages;
    std::vector<int> percents;
    std::vector<bool> done;
    std::vector<std::string> files;
};
