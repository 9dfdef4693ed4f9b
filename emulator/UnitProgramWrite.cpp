/*
 * Collects one program write. begin() parses the loop mask and the records that follow it, and
 * works out how many sample bytes each selected loop needs. accept() then appends each data packet
 * to the first selected loop still short of bytes. When done() holds, commit() moves the records
 * and samples into the flash. Any refusal leaves the write inactive, so it must be started again.
 */
#include "UnitProgramWrite.h"

#include "UnitFlash.h"
#include "UnitLoopRecord.h"

std::string UnitProgramWrite::begin(int program, const std::vector<uint8_t>& payload)
{
    m_active = false;
    if (payload.empty()) {
        return "program request without a loop mask";
    }
    m_program = program;
    // Only the low six mask bits count. The records of the selected loops follow byte 0 back to
    // back, in loop order.
    m_mask = payload[0] & 0x3F;
    m_total = 0;
    m_received = 0;
    m_next_counter = 0;
    size_t at = 1;
    for (int n = 0; n < LOOPS; ++n) {
        m_records[n].clear();
        m_samples[n].clear();
        m_need[n] = 0;
        // Unselected loops keep a need of 0, so current_loop() passes over them.
        if (!(m_mask & (1 << n))) {
            continue;
        }
        const size_t len = UnitLoopRecord::length(payload.data() + at, payload.size() - at);
        if (len == 0) {
            return "program request shorter than its loop mask";
        }
        m_records[n].assign(payload.begin() + static_cast<long>(at), payload.begin() + static_cast<long>(at + len));
        at += len;
        m_need[n] = UnitLoopRecord::data_bytes(m_records[n]);
        if (m_need[n] > UnitFlash::MAX_LOOP_BYTES) {
            return "loop too long for the flash";
        }
        m_samples[n].reserve(m_need[n]);
        m_total += m_need[n];
    }
    if (at != payload.size()) {
        return "program request longer than its loop mask";
    }
    m_active = true;
    return {};
}

int UnitProgramWrite::current_loop() const
{
    int n = 0;
    // A loop whose samples already meet its need is complete; the first one that is not takes the
    // next packet.
    while (n < LOOPS && m_samples[n].size() >= m_need[n]) {
        ++n;
    }
    return n;
}

std::string UnitProgramWrite::accept(const UnitFrame& packet)
{
    const int n = current_loop();
    std::string refusal;
    // The counter is compared modulo 256, so the 257th packet must carry seq 0. A packet must also
    // fit within what is left of its current loop.
    if (packet.seq != (m_next_counter & 0xFF)) {
        refusal = "data packet out of sequence";
    } else if (packet.prog != m_program) {
        refusal = "data packet for another program";
    } else if (n == LOOPS) {
        refusal = "data packet beyond the program";
    } else if (packet.payload.size() % 2 != 0) {
        refusal = "odd data packet";
    } else if (packet.payload.size() > m_need[n] - m_samples[n].size()) {
        refusal = "data packet overruns its loop";
    }
    if (!refusal.empty()) {
        m_active = false;
        return refusal;
    }
    m_samples[n].insert(m_samples[n].end(), packet.payload.begin(), packet.payload.end());
    m_received += packet.payload.size();
    ++m_next_counter;
    return {};
}

void UnitProgramWrite::commit(UnitFlash& flash)
{
    for (int n = 0; n < LOOPS; ++n) {
        if (m_mask & (1 << n)) {
            UnitFlash::Loop& loop = flash.loop(m_program, n);
            loop.record = std::move(m_records[n]);
            loop.samples = std::move(m_samples[n]);
        }
    }
    m_active = false;
}
