#pragma once

#include "Responder.h"

class ProgramListSerialisable;

// The program list arrives in several frames; it is complete once every
// program the unit announced has arrived.
class GetProgramListResponder : public Responder {
public:
    explicit GetProgramListResponder(ProgramListSerialisable* list);
    int respond(const stUSBPacketHeader& header) override;
    bool complete() override;

private:
    ProgramListSerialisable* m_list;
};
