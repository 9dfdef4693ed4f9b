/*
 * Turns the PC's byte stream into events. feed appends bytes to m_pending, and parse repeatedly
 * drops bytes up to the next start byte. It then lets parse_one take one ACK, NAK, RESET or data
 * frame off the front, stopping when the front is incomplete. parse_data unstuffs through
 * StuffedReader but removes nothing until a whole frame is judged, so a frame split across feeds
 * is parsed again from its STX when more bytes arrive. Anything malformed is dropped up to the
 * next start byte, a data frame with a Broken event.
 */
#include "UnitFrameParser.h"

#include "UnitFrameCodec.h"

namespace {

using Codec = UnitFrameCodec;

bool is_start(uint8_t byte)
{
    // ETX and ESC are not starts, so a stray one is discarded as noise.
    return byte == Codec::STX || byte == Codec::ACK || byte == Codec::NAK || byte == Codec::RESET;
}

// Return values of parse_one and parse_data.
constexpr int kNeedMore = 0;
constexpr int kTaken = 1;

// Reads the stuffed part of a data frame from m_pending, one logical byte at a
// time.
class StuffedReader {
public:
    StuffedReader(const std::vector<uint8_t>& bytes, size_t from) : m_bytes(bytes), m_pos(from) {}

    // Bare is an unescaped control byte inside the frame, which ends the frame as broken.
    enum Result { Byte, More, Bare };

    Result next(uint8_t& out)
    {
        if (m_pos >= m_bytes.size()) {
            return More;
        }
        uint8_t byte = m_bytes[m_pos];
        if (byte == Codec::ESC) {
            // An ESC as the last byte waits for its partner instead of failing.
            if (m_pos + 1 >= m_bytes.size()) {
                return More;
            }
            // Whatever follows ESC gets its top bit set again, so 72 becomes F2.
            out = static_cast<uint8_t>(m_bytes[m_pos + 1] | 0x80);
            m_pos += 2;
            return Byte;
        }
        if (Codec::needs_escape(byte)) {
            return Bare;
        }
        out = byte;
        ++m_pos;
        return Byte;
    }

    size_t pos() const { return m_pos; }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_pos;
};

}  // namespace

UnitFrameParser::UnitFrameParser(size_t max_payload) : m_max_payload(max_payload) {}

std::vector<UnitFrameParser::Event> UnitFrameParser::feed(const uint8_t* data, size_t len, long long now_ms)
{
    std::vector<Event> events;
    if (len > 0) {
        m_pending.insert(m_pending.end(), data, data + len);
        // Only arriving bytes restart the idle clock that expire measures.
        m_last_byte_ms = now_ms;
    }
    parse(events);
    return events;
}

bool UnitFrameParser::expire(long long now_ms, int timeout_ms)
{
    if (m_pending.empty() || now_ms - m_last_byte_ms < timeout_ms) {
        return false;
    }
    // After parse, m_pending is empty or starts with a start byte; only a stalled data frame
    // counts as broken, while a partial ACK, NAK or RESET is dropped silently.
    const bool data_frame = m_pending.front() == Codec::STX;
    m_pending.clear();
    return data_frame;
}

void UnitFrameParser::clear()
{
    m_pending.clear();
}

void UnitFrameParser::parse(std::vector<Event>& events)
{
    for (;;) {
        // Drops leading noise so that a data frame or control message sits at index 0.
        drop_to_next_start(0);
        if (m_pending.empty() || parse_one(events) == kNeedMore) {
            return;
        }
    }
}

void UnitFrameParser::drop_to_next_start(size_t from)
{
    // from skips the bytes of the message just handled, so its own start byte is not found again.
    size_t i = from;
    while (i < m_pending.size() && !is_start(m_pending[i])) {
        ++i;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(i));
}

int UnitFrameParser::parse_one(std::vector<Event>& events)
{
    const uint8_t first = m_pending[0];
    if (first == Codec::STX) {
        return parse_data(events);
    }
    if (first == Codec::RESET) {
        if (m_pending.size() < 2) {
            return kNeedMore;
        }
        // A RESET counts only when followed by 0x09; otherwise just the RESET byte is dropped and
        // scanning resumes after it.
        if (m_pending[1] == 0x09) {
            events.push_back(Event{Kind::Reset, -1, {}});
            drop_to_next_start(2);
        } else {
            drop_to_next_start(1);
        }
        return kTaken;
    }
    // ACK or NAK
    if (m_pending.size() < 3) {
        return kNeedMore;
    }
    // The sequence byte is raw, not stuffed. On a bad check only the first byte goes, so a start
    // byte among the next two can still begin a message.
    if (m_pending[2] == Codec::control_check(first, m_pending[1])) {
        events.push_back(Event{first == Codec::ACK ? Kind::Ack : Kind::Nak, m_pending[1], {}});
        drop_to_next_start(3);
    } else {
        drop_to_next_start(1);
    }
    return kTaken;
}

int UnitFrameParser::parse_data(std::vector<Event>& events)
{
    if (m_pending.size() < 2) {
        return kNeedMore;
    }
    // The sequence number at index 1 is taken raw; the header and everything after it are
    // unstuffed.
    Event broken{Kind::Broken, m_pending[1], {}};
    StuffedReader reader(m_pending, 2);
    uint8_t header[5];
    for (uint8_t& byte : header) {
        switch (reader.next(byte)) {
            case StuffedReader::More:
                return kNeedMore;
            case StuffedReader::Bare:
                events.push_back(broken);
                // The bare byte is kept, so if it is a start byte the next message begins there.
                drop_to_next_start(reader.pos());
                return kTaken;
            case StuffedReader::Byte:
                break;
        }
    }
    const size_t n = static_cast<size_t>(header[3]) * 256 + header[4];
    // Rejected as soon as the header is read, before any payload is waited for.
    if (n > m_max_payload) {
        events.push_back(broken);
        drop_to_next_start(reader.pos());
        return kTaken;
    }
    std::vector<uint8_t> body{m_pending[1], header[0], header[1], header[2], header[3], header[4]};
    body.reserve(n + 7);
    // Runs n + 1 times: n payload bytes, then the checksum.
    for (size_t i = 0; i <= n; ++i) {  // the payload, then the checksum
        uint8_t byte = 0;
        switch (reader.next(byte)) {
            case StuffedReader::More:
                return kNeedMore;
            case StuffedReader::Bare:
                events.push_back(broken);
                drop_to_next_start(reader.pos());
                return kTaken;
            case StuffedReader::Byte:
                body.push_back(byte);
                break;
        }
    }
    // The ETX after the checksum must also have arrived.
    if (reader.pos() >= m_pending.size()) {
        return kNeedMore;
    }
    const uint8_t sum = body.back();
    body.pop_back();
    // body still begins with the raw sequence byte, matching UnitFrameCodec::body, which sums from
    // the sequence number through the payload.
    const bool sum_ok = Codec::data_sum(body.data(), body.size()) == sum;
    const bool etx_ok = m_pending[reader.pos()] == Codec::ETX;
    if (!sum_ok || !etx_ok) {
        events.push_back(broken);
        // A wrong byte in the ETX place is kept, since it may start the next message; a correct
        // ETX goes with the bad frame.
        drop_to_next_start(etx_ok ? reader.pos() + 1 : reader.pos());
        return kTaken;
    }
    Event event{Kind::Data, body[0], {}};
    event.frame.id = body[1];
    event.frame.prog = body[2];
    event.frame.seq = body[3];
    // The payload follows the six header bytes; the checksum was already popped off.
    event.frame.payload.assign(body.begin() + 6, body.end());
    events.push_back(std::move(event));
    drop_to_next_start(reader.pos() + 1);
    return kTaken;
}
