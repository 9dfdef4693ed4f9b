/*
 * Answer to a loop record write, with the payload passed on to the target.
 */
#pragma once

#include "Responder.h"

class SetSampleInfoResponder : public Responder {
public:
    explicit SetSampleInfoResponder(Serialisable* target);
    int respond(const stUSBPacketHeader& header) override;
};
