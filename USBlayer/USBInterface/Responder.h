#pragma once

#include "stUSBPacketHeader.h"

class Serialisable;

// Handles every data frame the link accepts during one transaction. Built on
// the caller's stack for that transaction.
class Responder {
public:
    explicit Responder(int expected, Serialisable* target = nullptr) : expected_id(expected), target(target) {}
    virtual ~Responder();

    // 0, or a negative code that ends the transaction. The base is init.
    virtual int respond(const stUSBPacketHeader& header);
    // Whether the frame just stored is one this exchange waits for.
    virtual bool expected();
    // Asked when the unit has fallen silent: whether the exchange got the
    // answer it needs. Until then a silent end is a failure. The base is
    // satisfied by one expected frame.
    virtual bool complete();

    // Stores the frame's fields; turns the unit's error message into an error
    // and refuses an id that is not expected.
    int init(const stUSBPacketHeader& header);

    int expected_id;
    int received = -1;
    int Prog = 0;
    int Seq = 0;
    int len = 0;
    const unsigned char* payload = nullptr;
    Serialisable* target;
    // How many expected frames init accepted.
    int accepted = 0;
};
