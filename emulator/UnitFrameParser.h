#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "UnitFrame.h"

// The unit's reader of the PC's byte stream. Bytes arrive in any pieces; each
// complete frame, or each broken one, becomes an event. A frame left
// incomplete for too long is given up by the caller through expire().
class UnitFrameParser {
public:
    enum class Kind { Data, Ack, Nak, Reset, Broken };
    struct Event {
        Kind kind = Kind::Broken;
        int seq = -1;     // sequence number of a data frame, ACK or NAK
        UnitFrame frame;  // a data frame's content
    };

    explicit UnitFrameParser(size_t max_payload);

    // Parses what arrived; returns the events in order.
    std::vector<Event> feed(const uint8_t* data, size_t len, long long now_ms);
    // Gives up a frame whose bytes stopped arriving before now_ms - timeout;
    // true when there was one (it counts as broken).
    bool expire(long long now_ms, int timeout_ms);
    void clear();
    bool busy() const { return !m_pending.empty(); }

private:
    void parse(std::vector<Event>& events);
    // 1 when an event was taken from the front, 0 when more bytes are needed.
    int parse_one(std::vector<Event>& events);
    int parse_data(std::vector<Event>& events);
    void drop_to_next_start(size_t from);

    size_t m_max_payload;
    std::vector<uint8_t> m_pending;
    long long m_last_byte_ms = 0;
};
