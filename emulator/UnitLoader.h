#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "UnitFrame.h"

// The unit's firmware loader: takes the loader stages in their order, the
// image in numbered blocks, and gives its verdict on the image against the
// data checksum it was sent: the sum of the image bytes modulo 65,536. The
// boot sector (sector 1) cannot be erased outside the unit's test mode.
class UnitLoader {
public:
    static constexpr uint8_t START = 0x60;
    static constexpr uint8_t ERASE = 0x62;
    static constexpr uint8_t LENGTH = 0x64;
    static constexpr uint8_t ADDRESS = 0x66;
    static constexpr uint8_t DATA = 0x68;
    static constexpr uint8_t CHECKSUM = 0x6A;
    static constexpr uint8_t CHECKSUM_ANSWER = 0x6B;
    static constexpr uint8_t BOOT_SECTOR_ERASE = 0x82;
    static constexpr size_t MAX_BLOCK = 1024;
    static constexpr uint32_t MAX_IMAGE = 4u * 1024u * 1024u;

    // The answer to one REQ_LOADER frame (stage in prog, block counter in seq).
    std::vector<UnitFrame> answer(const UnitFrame& request);
    // Any other message ends a loader session.
    void cancel() { m_stage = 0; }

    // Set once a whole image passed the checksum; the caller takes it.
    bool programmed() const { return m_programmed; }
    std::vector<uint8_t> take_image();

    // Faults, each applied every time its stage comes.
    std::set<int> refuse;        // the stage is answered with status 0
    std::set<int> wrong_answer;  // the stage is answered with its own stage byte
    bool more_data = false;      // keeps asking for data after the last block
    // Loader modes.
    bool ask_once_more = false;  // asks for one more block after the last one, then judges
    bool test_mode = false;      // the boot sector may be erased

    uint32_t start_address() const { return m_address; }
    const std::vector<uint8_t>& erased() const { return m_erased; }

private:
    // The stage expected before this one, or -1 for a stage that starts anew.
    static int previous(int stage);
    bool accept(const UnitFrame& request);
    bool accept_erase(const std::vector<uint8_t>& payload);
    bool accept_data(const UnitFrame& request);
    UnitFrame verdict();

    int m_stage = 0;  // the last stage accepted, 0 outside a session
    std::vector<uint8_t> m_erased;
    uint32_t m_address = 0;
    uint32_t m_length = 0;
    uint16_t m_checksum = 0;
    uint32_t m_sum = 0;
    int m_counter = 0;
    std::vector<uint8_t> m_image;
    bool m_programmed = false;
    bool m_asked_once_more = false;
};
