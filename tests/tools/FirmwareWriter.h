#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes firmware files for the unit's loader, correct or with one chosen
// fault, without using the device library: a mistake in the library's
// reading cannot hide by being made here too. See README.md beside it for
// the layout and the checksum the emulated unit tests.
class FirmwareWriter {
public:
    enum class Fault {
        None,
        WrongMagic,         // kind magic off by one (header check right)
        WrongHeaderCheck,   // header check word off by one
        ShortHeader,        // only 20 header bytes
        ShortImage,         // the image one word shorter than the header says
        FlippedImageBit,    // one image bit flipped after the image check was made
        WrongDataChecksum,  // data checksum off by one (header check made to match)
        OddSize,            // size not a multiple of 4 (header check made to match)
        HugeSize,           // size far above any sane image (header check made to match)
    };

    // An image of size bytes (a multiple of 4) whose first six bytes carry the
    // version the emulated unit reports once it runs the image.
    FirmwareWriter(uint32_t size, int major, int minor);

    uint32_t sector_mask = 0x7D;  // every code sector, the boot sector (bit 1) left alone
    uint32_t start_address = 0x00004000;
    uint32_t word4 = 0x20261212;
    uint32_t word8 = 0x00000001;

    std::vector<uint8_t>& image() { return m_image; }

    // The file's bytes with the fault applied.
    std::vector<uint8_t> bytes(Fault fault = Fault::None) const;
    bool write(const std::string& path, Fault fault = Fault::None) const;

    // The 16-bit sum of the image bytes: the data checksum the unit tests.
    static uint16_t data_checksum(const std::vector<uint8_t>& image);

private:
    std::vector<uint8_t> m_image;
};
