/*
 * Defines the bridge interface's virtual destructor out of line.
 */
#include "USBBridge.h"

USBBridge::~USBBridge() = default;
