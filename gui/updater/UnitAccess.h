#pragma once

#include <string>

#include "ZantUSB.h"

// The device calls of the update procedure. The device library is one; tests
// put their own unit in its place. Called on the updater's worker thread.
class UnitAccess {
public:
    virtual ~UnitAccess() = default;

    virtual bool GetSoftwareVersion(std::string& text, int& version, int& beta) = 0;
    // As ZantUSBUpgradeFirmware: the callbacks run on the calling thread.
    virtual bool UpgradeFirmware(const std::string& path, ZantUSBMessageCallback message,
                                 ZantUSBProgressCallback progress, ZantUSBDoneCallback done, void* user) = 0;
    virtual std::string LastError() = 0;
};
