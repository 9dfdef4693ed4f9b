#pragma once

#include "Responder.h"

class ProgramFileSerialisable;

// The records of the masked loops, in one frame.
class GetProgramInfoResponder : public Responder {
public:
    explicit GetProgramInfoResponder(ProgramFileSerialisable* program);
    int respond(const stUSBPacketHeader& header) override;
    bool complete() override;

private:
    ProgramFileSerialisable* m_program;
};
