/*
 * Declares the responder for the answer that holds all programs' protect flags.
 */
#pragma once

#include "Responder.h"

class ProgramProtectSerialisable;

class GetProgramProtectResponder : public Responder {
public:
    explicit GetProgramProtectResponder(ProgramProtectSerialisable* flags);
    int respond(const stUSBPacketHeader& header) override;
};
