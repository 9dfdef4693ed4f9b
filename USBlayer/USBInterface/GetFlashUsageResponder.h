#pragma once

#include "Responder.h"

// The flash usage percent, carried in Prog.
class GetFlashUsageResponder : public Responder {
public:
    explicit GetFlashUsageResponder(int* percent);
    int respond(const stUSBPacketHeader& header) override;

private:
    int* m_percent;
};
