/*
 * Builds the bytes the emulated unit sends: body lays out a data frame and appends its checksum,
 * stuff wraps that between STX and ETX with escapes, and control builds a three-byte ACK or NAK.
 * The parser checks the PC's frames with the same data_sum and control_check.
 */
#include "UnitFrameCodec.h"

std::vector<uint8_t> UnitFrameCodec::body(const UnitFrame& frame, int seq)
{
    const size_t n = frame.payload.size();
    std::vector<uint8_t> bytes;
    bytes.reserve(n + 7);
    // Sequence number, id, prog, seq, payload length high then low, payload, sum; 300 payload
    // bytes give length bytes 01 2C.
    bytes.push_back(static_cast<uint8_t>(seq));
    bytes.push_back(frame.id);
    bytes.push_back(frame.prog);
    bytes.push_back(frame.seq);
    bytes.push_back(static_cast<uint8_t>((n >> 8) & 0xFF));
    bytes.push_back(static_cast<uint8_t>(n & 0xFF));
    bytes.insert(bytes.end(), frame.payload.begin(), frame.payload.end());
    bytes.push_back(data_sum(bytes.data(), bytes.size()));
    return bytes;
}

uint8_t UnitFrameCodec::data_sum(const uint8_t* bytes, size_t len)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < len; ++i) {
        sum += bytes[i];
    }
    // End-around fold: 0x1FF becomes 0xFF + 0x01 = 0x100, then 0x01.
    while (sum > 0xFF) {
        sum = (sum & 0xFF) + ((sum >> 8) & 0xFF) + ((sum >> 16) & 0xFF) + (sum >> 24);
    }
    return static_cast<uint8_t>(sum);
}

uint8_t UnitFrameCodec::control_check(uint8_t control, int seq)
{
    int sum = control + (seq & 0xFF);
    // Folded to seven bits so the check never collides with a control byte: 0xF3 + 5 = 248 becomes
    // 120 + 1 = 121.
    while (sum > 0x7F) {
        sum = (sum & 0x7F) + (sum >> 7);
    }
    return static_cast<uint8_t>(sum);
}

std::vector<uint8_t> UnitFrameCodec::stuff(const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> out;
    out.reserve(body.size() + body.size() / 16 + 2);
    out.push_back(STX);
    for (uint8_t byte : body) {
        if (needs_escape(byte)) {
            out.push_back(ESC);
            // ESC through RESET go out as ESC plus the low seven bits, so 0xF2 is sent as F0 72
            // and the parser restores the top bit.
            out.push_back(static_cast<uint8_t>(byte & 0x7F));
        } else {
            out.push_back(byte);
        }
    }
    out.push_back(ETX);
    return out;
}

std::vector<uint8_t> UnitFrameCodec::control(uint8_t control, int seq)
{
    return {control, static_cast<uint8_t>(seq), control_check(control, seq)};
}
