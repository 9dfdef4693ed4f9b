#pragma once

#include "Responder.h"

// Answers that carry the unit's percent in Prog, as erasing does; the
// exchange is complete when the unit reports 100.
class PercentResponder : public Responder {
public:
    explicit PercentResponder(int expected);
    int respond(const stUSBPacketHeader& header) override;
    bool complete() override;

private:
    int m_percent = -1;
};
