/*
 * Declares the responder that takes in the unit's sample rate answer.
 */
#pragma once

#include "Responder.h"

class SampleRateSerialisable;

class GetSampleRateResponder : public Responder {
public:
    explicit GetSampleRateResponder(SampleRateSerialisable* rate);
    int respond(const stUSBPacketHeader& header) override;
};
