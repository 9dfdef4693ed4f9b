#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "UnitFault.h"
#include "UnitFrame.h"
#include "UnitFrameParser.h"

class UnitMessageHandler;

// The unit's side of the framed link, reached as a byte stream: bytes from the
// PC go in through receive, bytes for the PC come out of transmit. Time is the
// caller's: both calls carry the current time in milliseconds.
//
// The unit acknowledges or rejects each PC data frame by the sequence rules,
// sends its own frames one at a time (the next once the PC acknowledged the
// last), resends on NAK or when no acknowledgement came, and restarts its
// sequence numbers on RESET and on a reset request.
class EmulatedUnit {
public:
    static constexpr int ACK_TIMEOUT_MS = 200;
    static constexpr int PARTIAL_FRAME_TIMEOUT_MS = 50;
    static constexpr int MAX_RESENDS = 2;
    static constexpr int MAX_PAYLOAD = 3991;
    // PC messages kept in accepted(); older ones are forgotten.
    static constexpr size_t HISTORY_LIMIT = 1024;

    struct Stats {
        int acks_sent = 0;
        int naks_sent = 0;
        int resets_answered = 0;
        int transmissions = 0;  // data frames written, resends included
        int resends = 0;
        int frames_acked = 0;    // own frames the PC acknowledged
        int frames_dropped = 0;  // own frames given up after the resends
        int naks_received = 0;
        int pc_frames_accepted = 0;
        int pc_repeats = 0;
        int pc_frames_rejected = 0;
    };

    EmulatedUnit();
    ~EmulatedUnit();
    EmulatedUnit(const EmulatedUnit&) = delete;
    EmulatedUnit& operator=(const EmulatedUnit&) = delete;

    // Not owned; null leaves accepted messages unanswered.
    void set_handler(UnitMessageHandler* handler) { m_handler = handler; }

    void receive(const uint8_t* data, size_t len, long long now_ms);
    size_t transmit(uint8_t* out, size_t capacity, long long now_ms);
    // The bridge's USB reset or purge: both directions are emptied.
    void bridge_reset();

    // A frame for the PC, sent delay_ms after now at the earliest.
    void queue_frame(UnitFrame frame, int delay_ms = 0);
    // Own frames not yet acknowledged, the one in flight included.
    size_t frames_pending() const;

    void inject(UnitFault fault, int count = 1, int parameter = 0);
    // Bytes that go out to the PC as they are, after what is already waiting.
    void send_raw(const std::vector<uint8_t>& bytes) { emit(bytes); }
    int armed(UnitFault fault) const;

    const Stats& stats() const { return m_stats; }
    // The PC messages passed on, in order: the last HISTORY_LIMIT of them.
    const std::deque<UnitFrame>& accepted() const { return m_accepted; }
    long long now_ms() const { return m_now; }

private:
    struct Outgoing {
        UnitFrame frame;
        long long due_ms = 0;
    };
    struct InFlight {
        UnitFrame frame;
        int seq = 0;
        int tries = 0;
        long long sent_ms = 0;
    };

    void advance(long long now_ms);
    void on_parsed(const UnitFrameParser::Event& event);
    void on_pc_data(const UnitFrame& frame, int seq);
    bool is_last_accepted(const UnitFrame& frame) const;
    void on_pc_ack(int seq);
    void on_pc_nak(int seq);
    void on_pc_reset();
    void reject_pc_frame(int expected_seq);
    void send_next_if_idle();
    void transmit_in_flight();
    void give_up_in_flight();
    void emit(const std::vector<uint8_t>& bytes, bool split = false);
    void emit_ack(int seq);
    void emit_nak(int seq);
    bool take(UnitFault fault);
    void restart_sequences();

    UnitMessageHandler* m_handler = nullptr;
    UnitFrameParser m_parser;
    std::deque<uint8_t> m_out;
    // Offsets into m_out where a read must stop (a frame cut in two).
    std::deque<size_t> m_breaks;
    std::deque<Outgoing> m_queue;
    bool m_in_flight = false;
    InFlight m_flight;
    int m_txseq = -1;
    int m_rxseq = -1;
    long long m_now = 0;
    std::map<UnitFault, int> m_faults;
    int m_bare_byte = 0xF4;
    Stats m_stats;
    std::deque<UnitFrame> m_accepted;
};
