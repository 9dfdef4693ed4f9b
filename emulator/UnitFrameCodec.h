#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "UnitFrame.h"

// The unit's own writer of frames and the sums both sides agree on.
class UnitFrameCodec {
public:
    static constexpr uint8_t ESC = 0xF0;
    static constexpr uint8_t STX = 0xF1;
    static constexpr uint8_t ETX = 0xF2;
    static constexpr uint8_t ACK = 0xF3;
    static constexpr uint8_t NAK = 0xF4;
    static constexpr uint8_t RESET = 0xF5;

    // The unstuffed bytes from the sequence number to the checksum.
    static std::vector<uint8_t> body(const UnitFrame& frame, int seq);
    // Sum of the bytes, folded into one byte.
    static uint8_t data_sum(const uint8_t* bytes, size_t len);
    // Check byte of an ACK or NAK.
    static uint8_t control_check(uint8_t control, int seq);
    static bool needs_escape(uint8_t byte) { return byte >= ESC && byte <= RESET; }
    // STX, the stuffed body, ETX.
    static std::vector<uint8_t> stuff(const std::vector<uint8_t>& body);
    static std::vector<uint8_t> control(uint8_t control, int seq);
};
