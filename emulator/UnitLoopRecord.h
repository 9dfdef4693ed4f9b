#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The unit's own view of a loop record: only the fields it acts on. The
// record's bytes are otherwise kept exactly as they came from the PC.
class UnitLoopRecord {
public:
    static constexpr size_t FULL_LENGTH = 151;
    static constexpr size_t V0_LENGTH = 137;
    static constexpr size_t V1_LENGTH = 139;
    static constexpr size_t CONFIG_OFFSET = 136;

    // Length of the record starting at rec (by the version in its config
    // byte), or 0 when fewer than that many bytes are available.
    static size_t length(const uint8_t* rec, size_t available);

    // A freshly erased loop of a program, as the unit writes it.
    static std::vector<uint8_t> empty(int program, int loop);

    static uint8_t empty_byte(const std::vector<uint8_t>& rec);
    static uint32_t sample_length(const std::vector<uint8_t>& rec);
    static uint16_t program(const std::vector<uint8_t>& rec);
    // Sample bytes the unit keeps and sends for this record: four per frame
    // when the loop holds a sample (Empty byte 0).
    static uint64_t data_bytes(const std::vector<uint8_t>& rec);

    static void put16(std::vector<uint8_t>& rec, size_t at, uint16_t v);
    static void put32(std::vector<uint8_t>& rec, size_t at, uint32_t v);
    static uint32_t get32(const std::vector<uint8_t>& rec, size_t at);
    static uint16_t get16(const std::vector<uint8_t>& rec, size_t at);
};
