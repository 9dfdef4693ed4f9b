#pragma once

#include "Responder.h"

class ProgramFileSerialisable;

// A program read: the records first, then the data packets of the masked
// loops that hold samples. Complete once every announced byte has arrived.
class GetProgramResponder : public Responder {
public:
    explicit GetProgramResponder(ProgramFileSerialisable* program);
    int respond(const stUSBPacketHeader& header) override;
    bool expected() override;
    bool complete() override;

private:
    ProgramFileSerialisable* m_program;
};
