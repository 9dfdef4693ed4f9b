#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "UnitFlash.h"
#include "UnitFrame.h"

class UnitFlash;

// A program write in progress: the records announced by the PC's request
// and the sample bytes its data packets bring. Nothing reaches the flash
// until every announced byte has arrived.
class UnitProgramWrite {
public:
    static constexpr int LOOPS = UnitFlash::LOOPS;

    // Takes the request; an error text when its payload is refused.
    std::string begin(int program, const std::vector<uint8_t>& payload);
    // Takes one data packet; an error text when it is refused (the write is
    // then abandoned).
    std::string accept(const UnitFrame& packet);
    void cancel() { m_active = false; }

    bool active() const { return m_active; }
    bool done() const { return m_active && m_received == m_total; }
    // Writes the records and samples into the flash and ends the write.
    void commit(UnitFlash& flash);
    int program() const { return m_program; }

private:
    // The first selected loop still waiting for bytes, or LOOPS.
    int current_loop() const;

    bool m_active = false;
    int m_program = 0;
    int m_mask = 0;
    std::array<std::vector<uint8_t>, LOOPS> m_records;
    std::array<std::vector<uint8_t>, LOOPS> m_samples;
    std::array<uint64_t, LOOPS> m_need{};
    uint64_t m_total = 0;
    uint64_t m_received = 0;
    int m_next_counter = 0;
};
