#pragma once

#include "UnitFrame.h"

class EmulatedUnit;

// What the unit does with the messages its link accepts. The link calls it
// once for each data frame of the PC that it acknowledges (never for a
// repeat); answers go back through EmulatedUnit::queue_frame.
class UnitMessageHandler {
public:
    virtual ~UnitMessageHandler();
    virtual void on_message(EmulatedUnit& unit, const UnitFrame& frame) = 0;
    // Asked before the link acknowledges a new data frame of the PC; false
    // leaves it unheard, as if it never arrived.
    virtual bool hears(EmulatedUnit& unit, const UnitFrame& frame);
    // The PC reset the link (a RESET frame); frames not yet sent are gone.
    virtual void on_link_reset(EmulatedUnit& unit);
};
