/*
 * Declares the responder that takes in the custom loop group answer.
 */
#pragma once

#include "Responder.h"

class CustomGroupSerialisable;

class GetCustomLoopGroupResponder : public Responder {
public:
    explicit GetCustomLoopGroupResponder(CustomGroupSerialisable* group);
    int respond(const stUSBPacketHeader& header) override;
};
