/*
 * Default handler behaviour: every frame is heard, and link resets are ignored.
 */
#include "UnitMessageHandler.h"

UnitMessageHandler::~UnitMessageHandler() = default;

void UnitMessageHandler::on_link_reset(EmulatedUnit&) {}

bool UnitMessageHandler::hears(EmulatedUnit&, const UnitFrame&)
{
    return true;
}
