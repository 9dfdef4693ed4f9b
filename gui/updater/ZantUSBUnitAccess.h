/*
 * Declares the UnitAccess that reaches the real unit through the device library; it holds no state
 * and only forwards each call.
 */
#pragma once

#include "UnitAccess.h"

// The unit behind the device library.
class ZantUSBUnitAccess : public UnitAccess {
public:
    bool GetSoftwareVersion(std::string& text, int& version, int& beta) override;
    bool UpgradeFirmware(const std::string& path, ZantUSBMessageCallback message, ZantUSBProgressCallback progress,
                         ZantUSBDoneCallback done, void* user) override;
    std::string LastError() override;
};
