/*
 * Reads and builds the fixed-layout loop records stored in UnitFlash. length picks a record's size
 * from its configuration byte, and empty builds the default record for a program and slot. The
 * accessors read fields at fixed offsets and fall back to a set value when the record is too short
 * to hold the field. Every multi-byte field is little-endian, written by put16 and put32 and read
 * by get16 and get32.
 */
#include "UnitLoopRecord.h"

#include <cstring>

namespace {
constexpr size_t SAMPLE_LENGTH_FIRST = 100;
constexpr size_t EMPTY = 104;
constexpr size_t ID = 105;
constexpr size_t LOOP_GROUP = 107;
constexpr size_t BEAT_QUARTERS = 109;
constexpr size_t REC_TEMPO = 111;
constexpr size_t VOLUME = 115;
constexpr size_t PROGRAM = 117;
constexpr size_t BUFFER_LENGTH = 119;
constexpr size_t MUTE = 127;
constexpr size_t SAMPLE_LENGTH = 128;
constexpr size_t CUSTOM_LENGTHS = 139;
constexpr uint16_t DEFAULT_LENGTHS[6] = {4, 8, 16, 16, 32, 64};
}  // namespace

size_t UnitLoopRecord::length(const uint8_t* rec, size_t available)
{
    if (available <= CONFIG_OFFSET) {
        return 0;
    }
    size_t need = FULL_LENGTH;
    // The top two bits of the configuration byte pick the layout: 0 gives V0_LENGTH, 1 gives
    // V1_LENGTH, 2 or 3 FULL_LENGTH; 0x80 shifts down to 2.
    switch (rec[CONFIG_OFFSET] >> 6) {
        case 0:
            need = V0_LENGTH;
            break;
        case 1:
            need = V1_LENGTH;
            break;
        default:
            break;
    }
    // 0 means too few bytes, whether for the configuration byte or for the whole record.
    return available >= need ? need : 0;
}

std::vector<uint8_t> UnitLoopRecord::empty(int program, int loop)
{
    std::vector<uint8_t> rec(FULL_LENGTH, 0);
    std::memcpy(rec.data(), "Empty", 5);
    // loop % 6 picks the slot's default; loop 0 gets 4.
    const uint16_t quarters = DEFAULT_LENGTHS[loop % 6];
    put32(rec, SAMPLE_LENGTH_FIRST, 0);
    rec[EMPTY] = 1;
    put16(rec, ID, static_cast<uint16_t>(loop));
    put16(rec, LOOP_GROUP, 0);
    put16(rec, BEAT_QUARTERS, quarters);
    put16(rec, REC_TEMPO, 1200);
    put16(rec, VOLUME, 15);
    put16(rec, PROGRAM, static_cast<uint16_t>(program));
    // For loop 0: 4 * 12000 + 12000 = 60000.
    put32(rec, BUFFER_LENGTH, quarters * 12000u + 12000u);
    rec[MUTE] = 1;
    // 0x80 selects the full layout, matching the FULL_LENGTH size the record is built with.
    rec[CONFIG_OFFSET] = 0x80;
    for (size_t n = 0; n < 6; ++n) {
        put16(rec, CUSTOM_LENGTHS + 2 * n, DEFAULT_LENGTHS[n]);
    }
    return rec;
}

uint8_t UnitLoopRecord::empty_byte(const std::vector<uint8_t>& rec)
{
    // A record too short to reach this byte counts as empty.
    return rec.size() > EMPTY ? rec[EMPTY] : 1;
}

uint32_t UnitLoopRecord::sample_length(const std::vector<uint8_t>& rec)
{
    return rec.size() >= SAMPLE_LENGTH + 4 ? get32(rec, SAMPLE_LENGTH) : 0;
}

uint16_t UnitLoopRecord::program(const std::vector<uint8_t>& rec)
{
    return rec.size() >= PROGRAM + 2 ? get16(rec, PROGRAM) : 0;
}

uint64_t UnitLoopRecord::data_bytes(const std::vector<uint8_t>& rec)
{
    if (empty_byte(rec) != 0) {
        return 0;
    }
    // Four bytes per sample: a sample length of 1000 means 4000 data bytes.
    return static_cast<uint64_t>(sample_length(rec)) * 4;
}

void UnitLoopRecord::put16(std::vector<uint8_t>& rec, size_t at, uint16_t v)
{
    // The caller must keep at + 1, or at + 3 for the 32-bit forms, inside the record; these
    // helpers check no bounds.
    rec[at] = static_cast<uint8_t>(v);
    rec[at + 1] = static_cast<uint8_t>(v >> 8);
}

void UnitLoopRecord::put32(std::vector<uint8_t>& rec, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i) {
        rec[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

uint32_t UnitLoopRecord::get32(const std::vector<uint8_t>& rec, size_t at)
{
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) {
        v |= static_cast<uint32_t>(rec[at + i]) << (8 * i);
    }
    return v;
}

uint16_t UnitLoopRecord::get16(const std::vector<uint8_t>& rec, size_t at)
{
    return static_cast<uint16_t>(rec[at] | (rec[at + 1] << 8));
}
