// Every fault the emulated unit can commit, against the PC's link.
#include <gtest/gtest.h>

#include <string>

#include "LinkRig.h"
#include "NullSerialisable.h"
#include "TraceCapture.h"
#include "USBErrors.h"
#include "USBMessageTable.h"

namespace {

// One injected unit fault: count and parameter go to inject(), and the remaining fields are what
// the transaction must produce.
struct FaultCase {
    const char* name;
    UnitFault fault;
    int count;
    int parameter;
    int result;        // of the transaction
    size_t answers;    // frames the responder got
    int naks_from_pc;  // NAKs the unit received
    int unit_resends;
    const char* trace;  // must appear in the error and state trace ("" for none)
};

// Example row: ChecksumAlwaysWrong corrupts three sends, so the PC NAKs three times, the unit
// resends twice, and the exchange ends with NO_START_OF_MESSAGE and no answer. Likewise NakTwice
// recovers, while NakThrice ends in TRANSMIT_RETRY_FAILED.
const FaultCase kCases[] = {
    {"CorruptChecksum", UnitFault::CorruptChecksum, 1, 0, 0, 1, 1, 1, "ERROR -6988: BAD_STX_CHKSUM"},
    {"ChecksumAlwaysWrong", UnitFault::CorruptChecksum, 3, 0, NO_START_OF_MESSAGE, 0, 3, 2, "ERROR -6999"},
    {"BareStx", UnitFault::BareControlByte, 1, 0xF1, 0, 1, 1, 1, "ERROR -241: UNSTUFFED_STX"},
    {"BareEtx", UnitFault::BareControlByte, 1, 0xF2, 0, 1, 1, 1, "ERROR -242: UNSTUFFED_ETX"},
    {"BareAck", UnitFault::BareControlByte, 1, 0xF3, 0, 1, 1, 1, "ERROR -243: UNSTUFFED_ACK"},
    {"BareNak", UnitFault::BareControlByte, 1, 0xF4, 0, 1, 1, 1, "ERROR -244: UNSTUFFED_NAK"},
    {"BareReset", UnitFault::BareControlByte, 1, 0xF5, 0, 1, 1, 1, "ERROR -245: UNSTUFFED_RESET"},
    {"OversizeLength", UnitFault::OversizeLength, 1, 0, 0, 1, 1, 1, "ERROR -6989: BAD_DATA_LENGTH"},
    {"WrongEtx", UnitFault::WrongEtx, 1, 0, 0, 1, 1, 1, "ERROR -6987: BAD_ETX"},
    {"RepeatFrame", UnitFault::RepeatFrame, 1, 0, 0, 1, 0, 0, ""},
    {"SkipSequence", UnitFault::SkipSequence, 1, 0, 0, 1, 1, 1, "ret=-6990 "},
    {"SplitFrame", UnitFault::SplitFrame, 1, 0, 0, 1, 1, 1, "txnak=1"},
    {"BadAckCheck", UnitFault::BadAckCheck, 1, 0, 0, 1, 0, 0, "ERROR -6993: BAD_ACK_CHKSUM"},
    {"BadAckSequence", UnitFault::BadAckSequence, 1, 0, 0, 1, 0, 0, "ERROR -6996: BAD_ACK_SEQUENCE"},
    {"BadNakCheck", UnitFault::BadNakCheck, 1, 0, 0, 1, 0, 0, "ERROR -6992: BAD_NAK_CHKSUM"},
    {"BadNakSequence", UnitFault::BadNakSequence, 1, 0, 0, 1, 0, 0, "ERROR -6995: BAD_NAK_SEQUENCE"},
    {"NakTwice", UnitFault::NakPcFrames, 2, 0, 0, 1, 0, 0, ""},
    {"NakThrice", UnitFault::NakPcFrames, 3, 0, TRANSMIT_RETRY_FAILED, 0, 0, 0, "ERROR -6985: TRANSMIT_RETRY_FAILED"},
    {"Silent", UnitFault::Silent, 1, 0, NO_START_OF_MESSAGE, 0, 0, 0, "ERROR -6999: NO_START_OF_MESSAGE"},
};

class LinkFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LinkFault, IsRepairedOrReported)
{
    const FaultCase& c = GetParam();
    LinkRig rig;
    ScriptedUnit script;
    script.answers[REQ_FLASH_USAGE_PERCENT] = {Frame(RESP_FLASH_USAGE_PERCENT, 37)};
    rig.unit->set_handler(&script);
    // The handshake runs before the fault is armed, so the fault hits the exchange and not the
    // reset.
    ASSERT_EQ(rig.link.reset_interface(), 0);

    rig.unit->inject(c.fault, c.count, c.parameter);
    // Capture starts after the reset, so the trace holds only this exchange.
    TraceCapture trace(DEBUG_ERRORS | DEBUG_LINK_STATE);
    rig.link.encode(REQ_FLASH_USAGE_PERCENT, 0, 0, Serialisable::Null, false);
    RecordingResponder responder(RESP_FLASH_USAGE_PERCENT);
    EXPECT_EQ(rig.link.transact(responder), c.result);
    // The global error must agree with the value the transaction returned.
    EXPECT_EQ(USBErrors_get_error(), c.result);
    // Every injected occurrence must be used up, which proves the fault actually took place during
    // the exchange.
    EXPECT_EQ(rig.unit->armed(c.fault), 0);
    ASSERT_EQ(responder.frames.size(), c.answers);
    // The answer's value is checked only when exactly one answer got through.
    if (c.answers == 1) {
        EXPECT_EQ(responder.frames[0].prog, 37);
    }
    EXPECT_EQ(rig.unit->stats().naks_received, c.naks_from_pc);
    EXPECT_EQ(rig.unit->stats().resends, c.unit_resends);
    EXPECT_NE(trace.text().find(c.trace), std::string::npos) << trace.text();
}

INSTANTIATE_TEST_SUITE_P(EveryFault, LinkFault, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(LinkFaultRepeat, RepeatedFrameIsNeitherAcknowledgedNorPassedOn)
{
    LinkRig rig;
    ScriptedUnit script;
    // Two answers for one request, so there are two separate unit frames for the fault to repeat.
    script.answers[REQ_ERASE_ALL] = {Frame(RESP_ERASE_ALL, 10), Frame(RESP_ERASE_ALL, 100)};
    rig.unit->set_handler(&script);
    ASSERT_EQ(rig.link.reset_interface(), 0);
    // Count 2: each of the unit's two frames is sent twice.
    rig.unit->inject(UnitFault::RepeatFrame, 2);
    TraceCapture trace(DEBUG_FRAME_SENT);
    rig.link.encode(REQ_ERASE_ALL, 0, 0, Serialisable::Null, false);
    RecordingResponder responder(RESP_ERASE_ALL);
    EXPECT_EQ(rig.link.transact(responder), 0);
    ASSERT_EQ(responder.frames.size(), 2u);
    EXPECT_EQ(responder.frames[1].prog, 100);
    // One ACK for each of the two frames, none for the copies.
    EXPECT_EQ(trace.text(), "<=\n    0: F1 00 41 00 00 00 00 41 F2\n<=\n    0: F3 00 74\n<=\n    0: F3 01 75\n");
    // The unit's own count must agree with the two ACKs seen in the trace.
    EXPECT_EQ(rig.unit->stats().frames_acked, 2);
}

}  // namespace
