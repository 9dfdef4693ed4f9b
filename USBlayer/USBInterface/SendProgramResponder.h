#pragma once

#include "Responder.h"

class ProgramFileSerialisable;

// A program write: the unit reports its percent, then asks for each data
// packet in turn. Complete once the unit answered after the last packet.
class SendProgramResponder : public Responder {
public:
    explicit SendProgramResponder(ProgramFileSerialisable* program);
    int respond(const stUSBPacketHeader& header) override;
    bool expected() override;
    bool complete() override;

private:
    ProgramFileSerialisable* m_program;
    bool m_finished = false;
};
