#pragma once

#include <cstdint>
#include <vector>

// One data frame's content as the unit sees it: message id, the two parameter
// bytes and the payload.
struct UnitFrame {
  uint8_t id = 0;
  uint8_t prog = 0;
  uint8_t seq = 0;
  std::vector<uint8_t> payload;
};
