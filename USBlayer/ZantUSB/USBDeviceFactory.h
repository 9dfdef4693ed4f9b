#pragma once

#include <memory>

class USBDelegate;

// Makes the device object: on the FTDI bridge, or on an emulated unit when
// VTPRO_EMULATED_UNIT names its folder.
class USBDeviceFactory {
public:
    static std::unique_ptr<USBDelegate> Create();
};
