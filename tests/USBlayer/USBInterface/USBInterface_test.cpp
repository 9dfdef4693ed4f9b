/*
 * Tests the PC side of the framed USB link against an emulated unit on virtual time. encode builds
 * and stuffs one request into txstuffed and txlen, transact sends it and feeds the unit's answers
 * to a RecordingResponder, and reset_interface runs the handshake that leaves txseq and rxseq at
 * -1. Most tests use the LinkTest fixture, where a scripted unit answers each request id with
 * listed frames. Others inject unit faults, send raw bytes, or wrap the bridge so that one write
 * fails. Each test checks the return code, the global error text, the unit's counters or the
 * traced output.
 */
#include "USBInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteSerialisable.h"
#include "LinkRig.h"
#include "NullSerialisable.h"
#include "TraceCapture.h"
#include "USBErrors.h"
#include "USBMessageTable.h"
#include "UnitFrameCodec.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A payload of given bytes.
class BytesSerialisable : public Serialisable {
public:
    explicit BytesSerialisable(Bytes bytes) : m_bytes(std::move(bytes)) {}
    // Copies every held byte to dst and returns how many were written. The caller must give room
    // for all of them.
    int serialise(unsigned char* dst) override
    {
        std::copy(m_bytes.begin(), m_bytes.end(), dst);
        return static_cast<int>(m_bytes.size());
    }

private:
    Bytes m_bytes;
};

class FailingSerialisable : public Serialisable {
public:
    // Writes nothing and returns the error code. encode hands that code back and leaves txseq as
    // it was, as FailedPayloadKeepsTheSequenceNumber checks.
    int serialise(unsigned char*) override { return PROGRAM_DESERIALISE_FAILED; }
};

// The real emulated bridge, made to fail its n-th write.
class FailingBridge : public USBBridge {
public:
    // Owns the wrapped bridge and forwards every call to it except the write numbered
    // failing_write.
    FailingBridge(std::unique_ptr<USBBridge> inner, int failing_write)
        : m_inner(std::move(inner)), m_failing(failing_write)
    {}
    int open() override { return m_inner->open(); }
    int close() override { return m_inner->close(); }
    int usb_reset() override { return m_inner->usb_reset(); }
    int purge() override { return m_inner->purge(); }
    int read(unsigned char* buf, int size) override { return m_inner->read(buf, size); }
    int write(const unsigned char* buf, int size) override
    {
        // Counts every write, the failing one included. Only the failing_write-th call returns -1
        // without reaching the inner bridge. For example, with failing_write 2 the handshake's
        // RESET goes out, the request fails, and later writes pass through again.
        return ++m_writes == m_failing ? -1 : m_inner->write(buf, size);
    }
    // Returns this text whatever the inner bridge reports, so a test can tell the wrapper's
    // failure from others.
    const char* error_text() override { return "usb bulk write failed"; }

private:
    std::unique_ptr<USBBridge> m_inner;
    int m_failing;
    int m_writes = 0;
};

// The frame as last encoded: the first txlen bytes of txstuffed, with stuffing already applied.
Bytes Stuffed(const USBInterface& link)
{
    return Bytes(link.txstuffed.begin(), link.txstuffed.begin() + link.txlen);
}

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts after a successful handshake, so both sequence numbers begin at -1 and
        // the first exchange uses 0.
        ASSERT_EQ(rig.link.reset_interface(), 0);
        // From here on the unit answers requests from script.answers. A test with no entry for an
        // id gets an ACK and no answer.
        rig.unit->set_handler(&script);
    }

    // One exchange: the request, then the unit's answers as scripted.
    int Exchange(int id, RecordingResponder& responder, Serialisable& payload = Serialisable::Null)
    {
        // Each call advances txseq. Exchanges in one test therefore carry on from the last
        // sequence number.
        rig.link.encode(id, 0, 0, payload, false);
        return rig.link.transact(responder);
    }

    LinkRig rig;
    ScriptedUnit script;
};

TEST_F(LinkTest, ResetRequestAfterLinkResetIsTheGoldenFrame)
{
    // Nine bytes with no stuffing: start F1, sequence 00 (the first after the handshake), the
    // request id, three zero bytes, a zero length, the checksum 01, and end F2.
    EXPECT_EQ(rig.link.encode(REQ_USB_RESET, 0, 0, Serialisable::Null, false), 9);
    EXPECT_EQ(Stuffed(rig.link), (Bytes{0xF1, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0xF2}));
    script.answers[REQ_USB_RESET] = {Frame(RESP_USB_RESET, 106, 2, {'V', 'P'})};
    RecordingResponder responder(RESP_USB_RESET);
    // The unit ACKs the request, sends its scripted answer, and the link delivers it to the
    // responder with prog 106 and payload "VP".
    EXPECT_EQ(rig.link.transact(responder), 0);
    EXPECT_STREQ(USBErrors_get_error_string(), "No error");
    ASSERT_EQ(rig.unit->accepted().size(), 1u);
    EXPECT_EQ(rig.unit->accepted()[0].id, REQ_USB_RESET);
    ASSERT_EQ(responder.frames.size(), 1u);
    EXPECT_EQ(responder.frames[0].prog, 106);
    EXPECT_EQ(responder.frames[0].payload, (std::vector<uint8_t>{'V', 'P'}));
}

TEST(USBInterfaceChecksum, ControlCheckBytes)
{
    struct Case {
        unsigned char control;
        unsigned char seq;
        int check;
    } cases[] = {{0xF3, 0, 0x74}, {0xF3, 5, 0x79}, {0xF3, 127, 0x74}, {0xF4, 0, 0x75}};
    for (const Case& c : cases) {
        const unsigned char frame[] = {c.control, c.seq};
        EXPECT_EQ(USBInterface::checksum(frame), c.check) << int(c.seq);
    }
    // The unit's own sum agrees for every sequence number.
    for (int seq = 0; seq < 128; ++seq) {
        for (unsigned char control : {USBInterface::ACK, USBInterface::NAK}) {
            const unsigned char frame[] = {control, static_cast<unsigned char>(seq)};
            EXPECT_EQ(USBInterface::checksum(frame), UnitFrameCodec::control_check(control, seq));
        }
    }
    const unsigned char other[] = {0xF5, 0x09};
    // A control byte that is neither ACK nor NAK gives 0. F5 09 is the reset frame traced in
    // ResetFrameIsTraced.
    EXPECT_EQ(USBInterface::checksum(other), 0);
}

TEST_F(LinkTest, ControlRangeBytesAreStuffedInPayloadAndChecksum)
{
    struct Case {
        Bytes payload;
        Bytes wire;
    } cases[] = {
        // checksum 0x51 + 0xA2 = 0xF3 goes out as F0 73
        {{0xA2}, {0xF1, 0x00, 0x50, 0x00, 0x00, 0x00, 0x01, 0xA2, 0xF0, 0x73, 0xF2}},
        {{0xF0}, {0xF1, 0x01, 0x50, 0x00, 0x00, 0x00, 0x01, 0xF0, 0x70, 0x43, 0xF2}},
        {{0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xEF, 0xF6}, {0xF1, 0x02, 0x50, 0x00, 0x00, 0x00, 0x07, 0xF0, 0x71, 0xF0, 0x72,
                                                      0xF0, 0x73, 0xF0, 0x74, 0xF0, 0x75, 0xEF, 0xF6, 0x04, 0xF2}},
    };
    for (const Case& c : cases) {
        BytesSerialisable payload(c.payload);
        // The sequence byte goes 00, 01, 02 across the three cases because every encode advances
        // txseq. The returned length is the stuffed wire length, not the payload length.
        EXPECT_EQ(rig.link.encode(DATA_PACKET, 0, 0, payload, true), static_cast<int>(c.wire.size()));
        EXPECT_EQ(Stuffed(rig.link), c.wire);
        // The unit reads the same payload back with its own reader.
        ASSERT_FALSE(rig.unit->accepted().empty());
        EXPECT_EQ(rig.unit->accepted().back().payload, std::vector<uint8_t>(c.payload.begin(), c.payload.end()));
    }
    // No frame failed the unit's checksum, so the stuffed checksum bytes were read back correctly
    // too.
    EXPECT_EQ(rig.unit->stats().pc_frames_rejected, 0);
}

TEST_F(LinkTest, EscapedBytesAreReadAsControlRangeBytes)
{
    script.answers[REQ_CUSTOM_GROUP_GET] = {
        Frame(RESP_CUSTOM_GROUP_GET, 0xF3, 0xF0, {0xF5, 0xF0, 0x00, 0xF2, 0xF1, 0x10})};
    RecordingResponder responder(RESP_CUSTOM_GROUP_GET);
    EXPECT_EQ(Exchange(REQ_CUSTOM_GROUP_GET, responder), 0);
    ASSERT_EQ(responder.frames.size(), 1u);
    EXPECT_EQ(responder.frames[0].prog, 0xF3);
    EXPECT_EQ(responder.frames[0].seq, 0xF0);
    EXPECT_EQ(responder.frames[0].payload, (std::vector<uint8_t>{0xF5, 0xF0, 0x00, 0xF2, 0xF1, 0x10}));
}

TEST_F(LinkTest, PayloadOf3968IsAcceptedAnd3969Refused)
{
    struct Case {
        size_t size;
        size_t frames;
        int naks;
    } cases[] = {{3968, 1, 0}, {3969, 0, EmulatedUnit::MAX_RESENDS + 1}};
    for (const Case& c : cases) {
        script.answers[REQ_FULL_PROGRAM_INFO_LIST] = {
            Frame(RESP_FULL_PROGRAM_INFO_LIST, 1, 0, std::vector<uint8_t>(c.size, 0x5A))};
        RecordingResponder responder(RESP_FULL_PROGRAM_INFO_LIST);
        const int naks_before = rig.unit->stats().naks_received;
        const int result = Exchange(REQ_FULL_PROGRAM_INFO_LIST, responder);
        EXPECT_EQ(responder.frames.size(), c.frames) << c.size;
        EXPECT_EQ(rig.unit->stats().naks_received - naks_before, c.naks) << c.size;
        EXPECT_EQ(result, c.frames == 1 ? 0 : NO_START_OF_MESSAGE);
    }
}

TEST_F(LinkTest, SequenceNumbersWrapAfter127)
{
    std::vector<UnitFrame> answers;
    for (int i = 0; i < 140; ++i) {
        // The sequence numbers 128 to 139 must be taken modulo 128 by the link. Otherwise it would
        // NAK them.
        answers.push_back(Frame(DATA_PACKET, 0, i & 0xFF, {static_cast<uint8_t>(i)}));
    }
    script.answers[REQ_GET_SINGLE_PROGRAM] = answers;
    RecordingResponder responder(DATA_PACKET);
    EXPECT_EQ(Exchange(REQ_GET_SINGLE_PROGRAM, responder), 0);
    ASSERT_EQ(responder.frames.size(), 140u);
    for (int i = 0; i < 140; ++i) {
        EXPECT_EQ(responder.frames[i].payload[0], i);
    }
    // 139 & 0x7F = 11, the sequence number of the last answer read.
    EXPECT_EQ(rig.link.rxseq, 139 & 0x7F);
    EXPECT_EQ(rig.unit->stats().naks_received, 0);
}

TEST_F(LinkTest, SequenceNumbersCarryOverToTheNextTransaction)
{
    script.answers[REQ_FLASH_USAGE_PERCENT] = {Frame(RESP_FLASH_USAGE_PERCENT, 37)};
    for (int round = 0; round < 3; ++round) {
        RecordingResponder responder(RESP_FLASH_USAGE_PERCENT);
        EXPECT_EQ(Exchange(REQ_FLASH_USAGE_PERCENT, responder), 0);
        // After round r both counters equal r, because the handshake in SetUp left them at -1 and
        // each exchange adds one.
        EXPECT_EQ(rig.link.txseq, round);
        EXPECT_EQ(rig.link.rxseq, round);
    }
    EXPECT_EQ(rig.unit->stats().pc_frames_accepted, 3);
    EXPECT_EQ(rig.unit->stats().frames_acked, 3);
}

TEST_F(LinkTest, AfterANakTheRestOfTheReadIsDropped)
{
    // A broken frame and a good one arrive in one read: only a NAK goes out.
    std::vector<uint8_t> broken = UnitFrameCodec::stuff(UnitFrameCodec::body(Frame(RESP_DEBUG), 0));
    // The byte before the final F2 is the checksum. Flipping its low bit makes the frame fail the
    // check.
    broken[broken.size() - 2] ^= 0x01;  // the checksum
    const std::vector<uint8_t> good = UnitFrameCodec::stuff(UnitFrameCodec::body(Frame(RESP_DEBUG), 0));
    // The good copy follows in the same read, so the test shows that the bytes after a NAK are
    // dropped and not parsed.
    broken.insert(broken.end(), good.begin(), good.end());
    rig.unit->send_raw(broken);
    RecordingResponder responder(RESP_DEBUG);
    EXPECT_EQ(Exchange(REQ_FLASH_USAGE_PERCENT, responder), NO_START_OF_MESSAGE);
    EXPECT_TRUE(responder.frames.empty());
    // No frame was accepted, so rxseq stays at its post-handshake -1.
    EXPECT_EQ(rig.link.rxseq, -1);
    EXPECT_EQ(rig.unit->stats().naks_received, 1);
}

TEST_F(LinkTest, FrameCutShortByANewStartIsDroppedAndTheNewFrameRead)
{
    const std::vector<uint8_t> whole =
        UnitFrameCodec::stuff(UnitFrameCodec::body(Frame(RESP_FLASH_USAGE_PERCENT, 37), 0));
    // The cut-off prefix is followed by a full frame. Its F1 arrives where the link expects body
    // bytes, which is traced as UNSTUFFED_STX, and the link begins a new frame there.
    std::vector<uint8_t> bytes(whole.begin(), whole.begin() + 3);  // STX, sequence, id
    bytes.insert(bytes.end(), whole.begin(), whole.end());
    rig.unit->send_raw(bytes);
    TraceCapture trace(DEBUG_ERRORS);
    RecordingResponder responder(RESP_FLASH_USAGE_PERCENT);
    EXPECT_EQ(Exchange(REQ_FLASH_USAGE_PERCENT, responder), 0);
    EXPECT_NE(trace.text().find("ERROR -241: UNSTUFFED_STX"), std::string::npos);
    ASSERT_EQ(responder.frames.size(), 1u);
    EXPECT_EQ(responder.frames[0].prog, 37);
    // The restart is handled without a NAK, so the whole frame is read on the first send.
    EXPECT_EQ(rig.unit->stats().naks_received, 0);
}

TEST_F(LinkTest, FrameWithAnIdOnlyThePcSendsIsRejected)
{
    // REQ_ERASE_ALL is a request id, so receiving it from the unit is refused with BAD_RESP_ID and
    // a NAK. The unit resends until it drops the frame after MAX_RESENDS + 1 NAKs.
    script.answers[REQ_ERASE_ALL] = {Frame(REQ_ERASE_ALL)};
    TraceCapture trace(DEBUG_ERRORS);
    RecordingResponder responder(REQ_ERASE_ALL);
    EXPECT_EQ(Exchange(REQ_ERASE_ALL, responder), NO_START_OF_MESSAGE);
    EXPECT_NE(trace.text().find("ERROR -6991: BAD_RESP_ID"), std::string::npos);
    EXPECT_TRUE(responder.frames.empty());
    EXPECT_EQ(rig.unit->stats().naks_received, EmulatedUnit::MAX_RESENDS + 1);
    EXPECT_EQ(rig.unit->stats().frames_dropped, 1);
}

TEST_F(LinkTest, ResendAfterAnAckIsTheDataFrame)
{
    // The unit answers, then rejects the request: the PC's ACK for the answer
    // went out in between, and the resend must still be the request.
    class AnswerThenReject : public UnitMessageHandler {
    public:
        void on_message(EmulatedUnit& unit, const UnitFrame&) override
        {
            // The answer is queued and the NAK for sequence 0 is sent right after. The link ACKs
            // the answer first, and must then resend the stored request, not its own ACK.
            unit.queue_frame(Frame(RESP_ERASE_ALL, 100));
            unit.send_raw(UnitFrameCodec::control(UnitFrameCodec::NAK, 0));
        }
    } handler;
    rig.unit->set_handler(&handler);
    RecordingResponder responder(RESP_ERASE_ALL);
    EXPECT_EQ(Exchange(REQ_ERASE_ALL, responder), 0);
    EXPECT_EQ(responder.frames.size(), 1u);
    // One resend was made. pc_repeats confirms that the unit saw the same request a second time.
    EXPECT_EQ(rig.link.txtry, 1);
    EXPECT_EQ(rig.unit->stats().pc_frames_accepted, 1);
    EXPECT_EQ(rig.unit->stats().pc_repeats, 1);  // the request again, whole
}

TEST_F(LinkTest, FaultTestBitInvertsOnlyTheFirstTransmission)
{
    script.answers[REQ_ERASE_PROGRAM] = {Frame(RESP_ERASE_PROGRAM, 100)};
    // The flag is global. It is left set here, and only the first transmission of the frame is
    // altered on the wire.
    USBDebug_set_flags(DEBUG_FAULT_TEST);
    RecordingResponder responder(RESP_ERASE_PROGRAM);
    rig.link.encode(REQ_ERASE_PROGRAM, 7, 0, Serialisable::Null, false);
    const Bytes clean = Stuffed(rig.link);
    EXPECT_EQ(rig.link.transact(responder), 0);
    // The stored frame is unchanged after the exchange, so the resend carried the clean bytes. The
    // unit accepted it with prog 7.
    EXPECT_EQ(Stuffed(rig.link), clean);
    EXPECT_EQ(rig.link.txtry, 1);
    EXPECT_EQ(rig.unit->stats().pc_frames_rejected, 1);
    EXPECT_EQ(rig.unit->stats().pc_frames_accepted, 1);
    EXPECT_EQ(rig.unit->accepted().back().prog, 7);
    EXPECT_EQ(responder.frames.size(), 1u);
}

TEST_F(LinkTest, UnitErrorMessageEndsTheExchangeWithItsText)
{
    const std::string text = "Program protected";
    // The error frame comes before the real answer. The link stops at it, so the second frame is
    // never delivered.
    script.answers[REQ_ERASE_PROGRAM] = {Frame(RESP_USB_ERROR, 0, 0, std::vector<uint8_t>(text.begin(), text.end())),
                                         Frame(RESP_ERASE_PROGRAM, 100)};
    RecordingResponder responder(RESP_ERASE_PROGRAM);
    EXPECT_EQ(Exchange(REQ_ERASE_PROGRAM, responder), UNIT_ERROR);
    // The unit's payload text becomes the global error string as is.
    EXPECT_STREQ(USBErrors_get_error_string(), "Program protected");
}

TEST_F(LinkTest, UnexpectedAnswerIsAcknowledgedThenFails)
{
    script.answers[REQ_FLASH_USAGE_PERCENT] = {Frame(RESP_DEBUG)};
    RecordingResponder responder(RESP_FLASH_USAGE_PERCENT);
    // The link ACKs the unexpected frame before it fails, so the unit sees its answer
    // acknowledged.
    EXPECT_EQ(Exchange(REQ_FLASH_USAGE_PERCENT, responder), UNEXPECTED_RESPONSE_ID);
    EXPECT_EQ(rig.unit->stats().frames_acked, 1);
    EXPECT_STREQ(USBErrors_get_error_string(), "UNEXPECTED_RESPONSE_ID");
}

TEST_F(LinkTest, SilentUnitIsAFailureThatKeepsItsError)
{
    // The unit answers nothing, so the link waits out its silence timeout on the virtual clock.
    rig.unit->inject(UnitFault::Silent, 100);
    RecordingResponder responder(RESP_FLASH_USAGE_PERCENT);
    const long long start = rig.clock->now_ms();
    EXPECT_EQ(Exchange(REQ_FLASH_USAGE_PERCENT, responder), NO_START_OF_MESSAGE);
    EXPECT_EQ(USBErrors_get_error(), NO_START_OF_MESSAGE);
    // The silence is counted on whole seconds: 1 to 2 of them.
    EXPECT_GE(rig.clock->now_ms() - start, 1000);
    EXPECT_LE(rig.clock->now_ms() - start, 2000);
}

TEST_F(LinkTest, AckedButUnansweredRequestIsAFailure)
{
    RecordingResponder responder(RESP_FLASH_USAGE_PERCENT);
    // The script has no answer for this id: the unit ACKs the request once and then stays silent.
    EXPECT_EQ(Exchange(REQ_FLASH_USAGE_PERCENT, responder), NO_START_OF_MESSAGE);
    EXPECT_EQ(rig.unit->stats().acks_sent, 1);
}

TEST_F(LinkTest, ThirdNakFailsTheExchangeAndSendsNothingMore)
{
    script.answers[REQ_FLASH_USAGE_PERCENT] = {Frame(RESP_FLASH_USAGE_PERCENT, 37)};
    struct Case {
        int naks;
        int result;
        int transmissions;
    } cases[] = {{2, 0, 3}, {3, TRANSMIT_RETRY_FAILED, 3}};
    for (const Case& c : cases) {
        const int rejected_before = rig.unit->stats().pc_frames_rejected;
        const int accepted_before = rig.unit->stats().pc_frames_accepted;
        rig.unit->inject(UnitFault::NakPcFrames, c.naks);
        RecordingResponder responder(RESP_FLASH_USAGE_PERCENT);
        EXPECT_EQ(Exchange(REQ_FLASH_USAGE_PERCENT, responder), c.result);
        const int rejected = rig.unit->stats().pc_frames_rejected - rejected_before;
        const int accepted = rig.unit->stats().pc_frames_accepted - accepted_before;
        EXPECT_EQ(rejected + accepted, c.transmissions) << c.naks;
        EXPECT_EQ(USBErrors_get_error(), c.result);
        // A failed exchange leaves the link in a state the next round must not inherit, so each
        // case starts from a fresh handshake.
        ASSERT_EQ(rig.link.reset_interface(), 0);
    }
}

TEST_F(LinkTest, NakNamingAnotherFrameCausesNoResend)
{
    script.answers[REQ_FLASH_USAGE_PERCENT] = {Frame(RESP_FLASH_USAGE_PERCENT, 37)};
    // The unit NAKs a sequence number other than the one the link sent. The link traces
    // BAD_NAK_SEQUENCE and ignores it.
    rig.unit->inject(UnitFault::BadNakSequence);
    TraceCapture trace(DEBUG_ERRORS);
    RecordingResponder responder(RESP_FLASH_USAGE_PERCENT);
    EXPECT_EQ(Exchange(REQ_FLASH_USAGE_PERCENT, responder), 0);
    EXPECT_NE(trace.text().find("ERROR -6995: BAD_NAK_SEQUENCE"), std::string::npos);
    EXPECT_EQ(rig.unit->stats().pc_repeats, 0);
    // txtry stays 0 because no resend was made.
    EXPECT_EQ(rig.link.txtry, 0);
}

TEST_F(LinkTest, FailedWritesEndTheExchange)
{
    // Write 1 is the RESET of the handshake, 2 the request, 3 the ACK of the
    // answer.
    for (int failing : {2, 3}) {
        // Each case builds its own clock, unit and link, because the failing bridge must sit under
        // a new link before its handshake.
        auto clock = std::make_shared<VirtualClock>();
        auto unit = std::make_shared<EmulatedUnit>();
        ScriptedUnit answers;
        answers.answers[REQ_FLASH_USAGE_PERCENT] = {Frame(RESP_FLASH_USAGE_PERCENT, 37)};
        unit->set_handler(&answers);
        USBInterface link(std::make_unique<FailingBridge>(std::make_unique<EmulatedBridge>(unit, clock), failing),
                          clock);
        ASSERT_EQ(link.open(), 0);
        ASSERT_EQ(link.reset_interface(), 0);
        link.encode(REQ_FLASH_USAGE_PERCENT, 0, 0, Serialisable::Null, false);
        RecordingResponder responder(RESP_FLASH_USAGE_PERCENT);
        // Whether the request write or the ACK write fails, the exchange ends with FTDI_ERROR and
        // the bridge's own text.
        EXPECT_EQ(link.transact(responder), FTDI_ERROR) << failing;
        EXPECT_STREQ(USBErrors_get_error_string(), "usb bulk write failed");
    }
}

TEST_F(LinkTest, FailedPayloadKeepsTheSequenceNumber)
{
    FailingSerialisable failing;
    EXPECT_EQ(rig.link.encode(REQ_PUT_SINGLE_PROGRAM, 0, 0, failing, false), PROGRAM_DESERIALISE_FAILED);
    // txseq stays at -1 after the failed encode, so the following request still goes out as
    // sequence 0 and the unit rejects nothing.
    EXPECT_EQ(rig.link.txseq, -1);
    script.answers[REQ_FLASH_USAGE_PERCENT] = {Frame(RESP_FLASH_USAGE_PERCENT, 37)};
    RecordingResponder responder(RESP_FLASH_USAGE_PERCENT);
    EXPECT_EQ(Exchange(REQ_FLASH_USAGE_PERCENT, responder), 0);
    EXPECT_EQ(rig.unit->stats().pc_frames_rejected, 0);
}

TEST_F(LinkTest, LinkStateLineAfterEachFrame)
{
    script.answers[REQ_FLASH_USAGE_PERCENT] = {Frame(RESP_FLASH_USAGE_PERCENT, 37)};
    TraceCapture trace(DEBUG_LINK_STATE);
    RecordingResponder responder(RESP_FLASH_USAGE_PERCENT);
    EXPECT_EQ(Exchange(REQ_FLASH_USAGE_PERCENT, responder), 0);
    // One state line is written per frame the link reads: the unit's ACK, then its answer. In the
    // second line the answer has been acknowledged (txack=1) and taken as rxseq 0.
    EXPECT_EQ(trace.text(),
              "ret=243 err='No error' txseq=0 txtry=0 txack=0 txnak=0 rxseq=-1 nkseq=0 rxmsg=0 rxptr=3 rxraw=3 "
              "rxlen=12\n"
              "ret=241 err='No error' txseq=0 txtry=0 txack=1 txnak=0 rxseq=0 nkseq=0 rxmsg=3 rxptr=12 rxraw=12 "
              "rxlen=12\n");
}

struct HandshakeCase {
    UnitFault fault;
    int count;
    int result;
    long long slept_ms;
};

TEST(USBInterfaceHandshake, NeedsExactlyTheTwoResetBytes)
{
    // Each failed handshake attempt costs one second of virtual sleep, and a success on attempt k
    // costs k seconds. For example, two wrong answers then a good one make 3000 ms. Five failures
    // give RESET_TIMEOUT after 5000 ms. A wrong magic, an extra byte and silence all count as
    // failures.
    const HandshakeCase cases[] = {
        {UnitFault::ResetWrongMagic, 0, 0, 1000},
        {UnitFault::ResetWrongMagic, 2, 0, 3000},
        {UnitFault::ResetWrongMagic, 10, RESET_TIMEOUT, 5000},
        {UnitFault::ResetExtraByte, 10, RESET_TIMEOUT, 5000},
        {UnitFault::Silent, 10, RESET_TIMEOUT, 5000},
    };
    for (const HandshakeCase& c : cases) {
        LinkRig rig;
        rig.unit->inject(c.fault, c.count);
        EXPECT_EQ(rig.link.reset_interface(), c.result);
        EXPECT_EQ(rig.clock->slept_ms(), c.slept_ms);
        // Sequence numbers are -1 after the handshake whether it succeeded or not.
        EXPECT_EQ(rig.link.txseq, -1);
        EXPECT_EQ(rig.link.rxseq, -1);
    }
}

TEST(USBInterfaceHandshake, ResetFrameIsTraced)
{
    LinkRig rig;
    TraceCapture trace(0x10C);
    EXPECT_EQ(rig.link.reset_interface(), 0);
    // The PC sends the two-byte reset frame and reads the same two bytes back.
    EXPECT_EQ(trace.text(), "<={RESET}\n    0: F5 09\n=>{RESET}\n    0: F5 09\n");
}

TEST(USBInterfaceBridge, ClosedBridgeFailsWithItsText)
{
    LinkRig rig;
    ASSERT_EQ(rig.link.close(), 0);
    EXPECT_FALSE(rig.link.is_open);
    // With the link closed, reset fails before any I/O and reports the bridge as unavailable.
    EXPECT_EQ(rig.link.reset(), FTDI_ERROR);
    EXPECT_STREQ(USBErrors_get_error_string(), "USB device unavailable");
    EXPECT_EQ(rig.link.open(), 0);
    // Opening a link that is already open succeeds again and leaves it open.
    EXPECT_EQ(rig.link.open(), 0);
    EXPECT_TRUE(rig.link.is_open);
}

}  // namespace
