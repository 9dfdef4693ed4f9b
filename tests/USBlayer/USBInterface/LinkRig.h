/*
 * Test scaffolding for the PC's USBInterface against an EmulatedUnit on virtual time. LinkRig
 * builds the link and opens it. Frame builds unit frames. Once ScriptedUnit is set as the unit's
 * handler, it queues the frames listed for each accepted message's id. RecordingResponder is
 * passed to transact and stores each frame that init accepts, so tests can count and inspect them.
 */
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "EmulatedBridge.h"
#include "EmulatedUnit.h"
#include "Responder.h"
#include "USBDebug.h"
#include "USBInterface.h"
#include "UnitMessageHandler.h"
#include "VirtualClock.h"

// The PC's link joined to an emulated unit over its byte stream, on virtual
// time.
struct LinkRig {
    // Opens the link without running the handshake; tests call reset_interface when they need it.
    // The destructor clears the debug flags so one test's trace settings do not leak into the
    // next.
    LinkRig() { link.open(); }
    ~LinkRig() { USBDebug_set_flags(0); }

    // Declared before link, because members are built in declaration order and link's bridge takes
    // both clock and unit.
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<EmulatedUnit> unit = std::make_shared<EmulatedUnit>();
    USBInterface link{std::make_unique<EmulatedBridge>(unit, clock), clock};
};

inline UnitFrame Frame(int id, int prog = 0, int seq = 0, std::vector<uint8_t> payload = {})
{
    UnitFrame frame;
    frame.id = static_cast<uint8_t>(id);
    frame.prog = static_cast<uint8_t>(prog);
    frame.seq = static_cast<uint8_t>(seq);
    frame.payload = std::move(payload);
    return frame;
}

// Answers each accepted message with the frames listed for its id.
class ScriptedUnit : public UnitMessageHandler {
public:
    void on_message(EmulatedUnit& unit, const UnitFrame& frame) override
    {
        // operator[] adds an empty list for an id with no script, so such messages get no answer.
        for (const UnitFrame& answer : answers[frame.id]) {
            unit.queue_frame(answer);
        }
    }
    std::map<int, std::vector<UnitFrame>> answers;
};

// Keeps every frame handed to it.
class RecordingResponder : public Responder {
public:
    explicit RecordingResponder(int expected) : Responder(expected) {}
    int respond(const stUSBPacketHeader& header) override
    {
        // A negative result from init is passed back unchanged, and nothing is recorded.
        const int result = init(header);
        if (result < 0) {
            return result;
        }
        frames.push_back(Frame(received, Prog, Seq, std::vector<uint8_t>(payload, payload + len)));
        return 0;
    }
    std::vector<UnitFrame> frames;
};
