#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// One data frame's content as the unit sees it: message id, the two parameter
// bytes and the payload.
struct UnitFrame {
    uint8_t id = 0;
    uint8_t prog = 0;
    uint8_t seq = 0;
    std::vector<uint8_t> payload;

    static UnitFrame make(uint8_t id, int prog = 0, int seq = 0, std::vector<uint8_t> payload = {})
    {
        UnitFrame f;
        f.id = id;
        f.prog = static_cast<uint8_t>(prog);
        f.seq = static_cast<uint8_t>(seq);
        f.payload = std::move(payload);
        return f;
    }
};
