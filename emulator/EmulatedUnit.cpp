/*
 * Runs the unit side of the link as a state machine that moves only when receive or transmit is
 * called, with m_now holding the latest time seen so time never runs backwards. Bytes from the PC
 * go through the parser into on_parsed, which sends resets, acknowledgements, rejections and data
 * frames to their handlers. Own frames wait in m_queue and move one at a time into m_flight, which
 * is resent by the acknowledgement timer in advance or on NAK. All output collects in m_out, with
 * m_breaks marking where a transmit call must stop. Faults are counters in m_faults, and take uses
 * up one count at the point where that fault applies.
 */
#include "EmulatedUnit.h"

#include <algorithm>

#include "UnitFrameCodec.h"
#include "UnitMessageHandler.h"

namespace {

using Codec = UnitFrameCodec;

// The PC's reset request restarts both sequence counters.
constexpr uint8_t kResetRequest = 0x01;
constexpr uint8_t kResetMagic = 0x09;
constexpr uint8_t kOversizeHi = 0x0F;  // 3,969 = 0x0F81
constexpr uint8_t kOversizeLo = 0x81;

// Wraps within 0..127, so 127 goes to 0, and -1 (the state after a restart) gives 0 for the next
// frame.
int next_seq(int seq)
{
    return (seq + 1) & 0x7F;
}

}  // namespace

EmulatedUnit::EmulatedUnit() : m_parser(MAX_PAYLOAD) {}

EmulatedUnit::~EmulatedUnit() = default;

void EmulatedUnit::receive(const uint8_t* data, size_t len, long long now_ms)
{
    // Timers and due frames are handled at the new time before the bytes are parsed.
    advance(now_ms);
    for (const UnitFrameParser::Event& event : m_parser.feed(data, len, m_now)) {
        on_parsed(event);
    }
    send_next_if_idle();
}

size_t EmulatedUnit::transmit(uint8_t* out, size_t capacity, long long now_ms)
{
    advance(now_ms);
    // A read is limited by capacity, by the bytes waiting and by the first break. Example: 10
    // bytes waiting, a break at 4 and capacity 64 give 4 bytes now and 6 on the next call.
    size_t count = std::min(capacity, m_out.size());
    if (!m_breaks.empty()) {
        count = std::min(count, m_breaks.front());
    }
    std::copy_n(m_out.begin(), count, out);
    m_out.erase(m_out.begin(), m_out.begin() + static_cast<std::ptrdiff_t>(count));
    // Break offsets rise in the order they were pushed, and count never passes the first one, so
    // no offset drops below zero.
    for (size_t& at : m_breaks) {
        at -= count;
    }
    while (!m_breaks.empty() && m_breaks.front() == 0) {
        m_breaks.pop_front();
    }
    return count;
}

void EmulatedUnit::bridge_reset()
{
    // The queue and the frame in flight stay, so once its timeout passes, the acknowledgement
    // timer resends the unacknowledged frame.
    m_out.clear();
    m_breaks.clear();
    m_parser.clear();
}

void EmulatedUnit::queue_frame(UnitFrame frame, int delay_ms)
{
    // The due time counts from the last time seen, not from a fresh clock, and a negative delay
    // counts as zero.
    m_queue.push_back(Outgoing{std::move(frame), m_now + std::max(delay_ms, 0)});
    send_next_if_idle();
}

size_t EmulatedUnit::frames_pending() const
{
    return m_queue.size() + (m_in_flight ? 1 : 0);
}

void EmulatedUnit::inject(UnitFault fault, int count, int parameter)
{
    // Counts add up over repeated calls, and a negative count adds nothing.
    m_faults[fault] += std::max(count, 0);
    if (fault == UnitFault::BareControlByte) {
        // A parameter outside STX..RESET falls back to ETX.
        m_bare_byte = parameter >= Codec::STX && parameter <= Codec::RESET ? parameter : Codec::ETX;
    }
}

int EmulatedUnit::armed(UnitFault fault) const
{
    auto it = m_faults.find(fault);
    return it != m_faults.end() ? it->second : 0;
}

bool EmulatedUnit::take(UnitFault fault)
{
    auto it = m_faults.find(fault);
    if (it == m_faults.end() || it->second <= 0) {
        return false;
    }
    --it->second;
    return true;
}

void EmulatedUnit::advance(long long now_ms)
{
    m_now = std::max(m_now, now_ms);
    // A partial frame that timed out is answered with a NAK naming the next expected sequence,
    // unless a Silent count swallows it.
    if (m_parser.expire(m_now, PARTIAL_FRAME_TIMEOUT_MS) && !take(UnitFault::Silent)) {
        reject_pc_frame((m_rxseq + 1) & 0x7F);
    }
    // The acknowledgement timer runs once the PC has taken everything sent.
    if (m_in_flight && m_out.empty() && m_now - m_flight.sent_ms >= ACK_TIMEOUT_MS) {
        // tries counts transmissions, so with MAX_RESENDS 2 the frame goes out at tries 1, 2 and
        // 3, and the third timeout gives it up.
        if (m_flight.tries > MAX_RESENDS) {
            give_up_in_flight();
        } else {
            transmit_in_flight();
        }
    }
    send_next_if_idle();
}

void EmulatedUnit::on_parsed(const UnitFrameParser::Event& event)
{
    // One Silent count is used up for each parsed event of any kind, so a large count silences
    // everything.
    if (take(UnitFault::Silent)) {
        return;
    }
    switch (event.kind) {
        case UnitFrameParser::Kind::Reset:
            on_pc_reset();
            break;
        case UnitFrameParser::Kind::Ack:
            on_pc_ack(event.seq);
            break;
        case UnitFrameParser::Kind::Nak:
            on_pc_nak(event.seq);
            break;
        case UnitFrameParser::Kind::Data:
            on_pc_data(event.frame, event.seq);
            break;
        case UnitFrameParser::Kind::Broken:
            reject_pc_frame(next_seq(m_rxseq));
            break;
    }
}

void EmulatedUnit::on_pc_reset()
{
    bridge_reset();
    m_queue.clear();
    m_in_flight = false;
    restart_sequences();
    // -1 makes the PC's next frame carry 0, just as restart_sequences does for the unit's own
    // frames.
    m_rxseq = -1;
    // Only one reset fault applies per answer, and ResetWrongMagic is checked first, so an armed
    // ResetExtraByte waits for a later reset.
    if (take(UnitFault::ResetWrongMagic)) {
        emit({Codec::RESET, kResetMagic - 1});
    } else if (take(UnitFault::ResetExtraByte)) {
        emit({Codec::RESET, kResetMagic, 0x00});
    } else {
        emit({Codec::RESET, kResetMagic});
    }
    ++m_stats.resets_answered;
    if (m_handler != nullptr) {
        m_handler->on_link_reset(*this);
    }
}

void EmulatedUnit::restart_sequences()
{
    m_txseq = -1;
}

void EmulatedUnit::on_pc_data(const UnitFrame& frame, int seq)
{
    const bool reset_request = frame.id == kResetRequest;
    // A reset request carries 0 whatever came before, so only a copy of the
    // last frame is a repeat of it.
    const bool repeat = seq == m_rxseq && (!reset_request || is_last_accepted(frame));
    if (repeat) {
        // Already passed on; the PC missed the acknowledgement.
        ++m_stats.pc_repeats;
        emit_ack(seq);
        return;
    }
    // Out of order: with m_rxseq 5, a frame carrying 7 gets a NAK naming 6. A reset request is
    // accepted at any sequence.
    if (seq != next_seq(m_rxseq) && !reset_request) {
        reject_pc_frame(next_seq(m_rxseq));
        return;
    }
    // Checked after the sequence rules, so m_rxseq does not move and the PC's resend with the same
    // number counts as new.
    if (take(UnitFault::NakPcFrames)) {
        reject_pc_frame(seq);
        return;
    }
    // A frame the handler does not hear gets no ACK, leaves m_rxseq unchanged and is not counted.
    if (m_handler != nullptr && !m_handler->hears(*this, frame)) {
        return;
    }
    m_rxseq = seq;
    if (reset_request) {
        // A reset request drops own frames that are queued or in flight.
        m_queue.clear();
        m_in_flight = false;
        restart_sequences();
    }
    // The ACK goes into m_out before on_message runs, so any answer the handler queues goes out
    // after it.
    emit_ack(seq);
    ++m_stats.pc_frames_accepted;
    m_accepted.push_back(frame);
    if (m_accepted.size() > HISTORY_LIMIT) {
        m_accepted.pop_front();
    }
    if (m_handler != nullptr) {
        m_handler->on_message(*this, frame);
    }
}

bool EmulatedUnit::is_last_accepted(const UnitFrame& frame) const
{
    if (m_accepted.empty()) {
        return false;
    }
    const UnitFrame& last = m_accepted.back();
    return last.id == frame.id && last.prog == frame.prog && last.seq == frame.seq && last.payload == frame.payload;
}

void EmulatedUnit::on_pc_ack(int seq)
{
    // An ACK for any other number, or with nothing in flight, is ignored and not counted.
    if (m_in_flight && seq == m_flight.seq) {
        ++m_stats.frames_acked;
        m_in_flight = false;
        send_next_if_idle();
    }
}

void EmulatedUnit::on_pc_nak(int seq)
{
    // Counted even when stale, before the sequence check.
    ++m_stats.naks_received;
    if (!m_in_flight || seq != m_flight.seq) {
        return;
    }
    if (m_flight.tries > MAX_RESENDS) {
        give_up_in_flight();
    } else {
        transmit_in_flight();
    }
}

void EmulatedUnit::reject_pc_frame(int expected_seq)
{
    ++m_stats.pc_frames_rejected;
    emit_nak(expected_seq);
}

void EmulatedUnit::send_next_if_idle()
{
    // The head of the queue blocks the frames behind it, even those queued with a shorter delay.
    if (m_in_flight || m_queue.empty() || m_queue.front().due_ms > m_now) {
        return;
    }
    // tries starts at 0, and transmit_in_flight raises it to 1.
    m_flight = InFlight{std::move(m_queue.front().frame), next_seq(m_txseq), 0, m_now};
    m_queue.pop_front();
    m_txseq = m_flight.seq;
    m_in_flight = true;
    transmit_in_flight();
}

void EmulatedUnit::transmit_in_flight()
{
    ++m_flight.tries;
    m_flight.sent_ms = m_now;
    ++m_stats.transmissions;
    if (m_flight.tries > 1) {
        ++m_stats.resends;
    }
    // Only the bytes on the wire carry the skipped number, while m_flight.seq keeps the real one
    // that on_pc_ack compares against.
    const int seq = take(UnitFault::SkipSequence) ? next_seq(m_flight.seq) : m_flight.seq;
    std::vector<uint8_t> body = Codec::body(m_flight.frame, seq);
    if (take(UnitFault::OversizeLength)) {
        body[4] = kOversizeHi;
        body[5] = kOversizeLo;
    }
    if (take(UnitFault::CorruptChecksum)) {
        // The last body byte is raised by one, wrapping 0xFF to 0x00.
        body.back() = static_cast<uint8_t>(body.back() + 1);
    }
    std::vector<uint8_t> bytes = Codec::stuff(body);
    if (take(UnitFault::BareControlByte)) {
        // Inserted after stuffing, so the byte goes out unescaped.
        bytes.insert(bytes.begin() + 3, static_cast<uint8_t>(m_bare_byte));
    }
    if (take(UnitFault::WrongEtx)) {
        bytes.back() = 0x00;
    }
    // Only the first copy can be split, and a repeat goes out whole.
    emit(bytes, take(UnitFault::SplitFrame));
    if (take(UnitFault::RepeatFrame)) {
        emit(bytes);
    }
}

void EmulatedUnit::give_up_in_flight()
{
    ++m_stats.frames_dropped;
    m_in_flight = false;
    send_next_if_idle();
}

void EmulatedUnit::emit(const std::vector<uint8_t>& bytes, bool split)
{
    // A single byte cannot be cut, yet the SplitFrame count is still used up. Nine bytes split
    // into 4 and 5, with a break after the fourth.
    if (split && bytes.size() > 1) {
        const size_t half = bytes.size() / 2;
        m_out.insert(m_out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(half));
        m_breaks.push_back(m_out.size());
        m_out.insert(m_out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(half), bytes.end());
    } else {
        m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    }
}

void EmulatedUnit::emit_ack(int seq)
{
    // NAK faults add a frame ahead of the ACK, and both may apply at once. A wrong check byte
    // differs only in its lowest bit.
    if (take(UnitFault::BadNakCheck)) {
        emit({Codec::NAK, static_cast<uint8_t>(seq), static_cast<uint8_t>(Codec::control_check(Codec::NAK, seq) ^ 1)});
    }
    if (take(UnitFault::BadNakSequence)) {
        emit(Codec::control(Codec::NAK, next_seq(seq)));
    }
    // Only one ACK fault applies per answer, and BadAckCheck wins. acks_sent counts faulted ACKs
    // too.
    if (take(UnitFault::BadAckCheck)) {
        emit({Codec::ACK, static_cast<uint8_t>(seq), static_cast<uint8_t>(Codec::control_check(Codec::ACK, seq) ^ 1)});
    } else if (take(UnitFault::BadAckSequence)) {
        emit(Codec::control(Codec::ACK, next_seq(seq)));
    } else {
        emit(Codec::control(Codec::ACK, seq));
    }
    ++m_stats.acks_sent;
}

void EmulatedUnit::emit_nak(int seq)
{
    emit(Codec::control(Codec::NAK, seq));
    ++m_stats.naks_sent;
}
