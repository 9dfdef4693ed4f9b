/*
 * Waits for the custom group answer, which carries nothing but its id.
 */
#include "SetCustomLoopGroupResponder.h"

#include "USBMessageTable.h"

SetCustomLoopGroupResponder::SetCustomLoopGroupResponder() : Responder(RESP_CUSTOM_GROUP_SET) {}
