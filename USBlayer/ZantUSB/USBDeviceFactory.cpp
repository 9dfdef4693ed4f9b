/*
 * Chooses the device backend. When VTPRO_EMULATED_UNIT is unset or empty, it makes a default
 * USBDelegate. Otherwise it makes one driving an emulated unit from that folder, with one clock
 * shared by the bridge and the delegate.
 */
#include "USBDeviceFactory.h"

#include <cstdlib>

#include "EmulatedBridge.h"
#include "USBClock.h"
#include "USBDelegate.h"
#include "UnitDevice.h"

std::unique_ptr<USBDelegate> USBDeviceFactory::Create()
{
    const char* folder = std::getenv("VTPRO_EMULATED_UNIT");
    if (folder == nullptr || *folder == '\0') {
        return std::make_unique<USBDelegate>();
    }
    std::shared_ptr<USBClock> clock = USBClock::from_environment();
    return std::make_unique<USBDelegate>(std::make_unique<EmulatedBridge>(UnitDevice::Open(folder), clock), clock);
}
