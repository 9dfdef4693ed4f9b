/*
 * Builds the production clock. An unset or unreadable scale variable gives scale 1.
 */
#include "USBClock.h"

#include <cstdlib>

#include "SteadyClock.h"

USBClock::~USBClock() = default;

std::shared_ptr<USBClock> USBClock::from_environment()
{
    return std::make_shared<SteadyClock>(SteadyClock::parse_scale(std::getenv("VTPRO_LINK_TIME_SCALE")));
}
