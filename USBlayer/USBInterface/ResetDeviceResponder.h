#pragma once

#include "Responder.h"

class ResetDeviceSerialisable;

// The reset answer: the firmware version in Prog (0 meaning 100) and Seq, the
// identification text in the payload.
class ResetDeviceResponder : public Responder {
public:
    ResetDeviceResponder(int* major, int* minor, ResetDeviceSerialisable* text);
    int respond(const stUSBPacketHeader& header) override;

private:
    int* m_major;
    int* m_minor;
};
