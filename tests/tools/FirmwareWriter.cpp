/*
 * Builds firmware files for tests. The constructor fills the image with generated bytes and a
 * version mark; bytes() computes the size and checks from the untouched image, applies the chosen
 * Fault, and puts a 36-byte little-endian header before the image; write() saves that to a file.
 * Because every check except the header check is taken before the fault, each fault leaves the
 * other fields matching.
 */
#include "FirmwareWriter.h"

#include <fstream>

namespace {

constexpr uint32_t kMagic = 0x00030235;

// Little-endian; out must have four bytes from at.
void put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
}

uint32_t xor_words(const std::vector<uint8_t>& image)
{
    uint32_t x = 0;
    // Bytes past the last whole word are not included.
    for (size_t i = 0; i + 4 <= image.size(); i += 4) {
        x ^= static_cast<uint32_t>(image[i]) | static_cast<uint32_t>(image[i + 1]) << 8 |
             static_cast<uint32_t>(image[i + 2]) << 16 | static_cast<uint32_t>(image[i + 3]) << 24;
    }
    return x;
}

}  // namespace

FirmwareWriter::FirmwareWriter(uint32_t size, int major, int minor) : m_image(size)
{
    // A recognisable, non-repeating filler so misplaced blocks show.
    uint32_t state = 0x12345678u ^ size;
    for (uint8_t& b : m_image) {
        // A linear congruential step; the top byte is kept because the low bits of such a
        // generator repeat quickly.
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(state >> 24);
    }
    const uint8_t mark[6] = {'V', 'T', 'F', 'W', static_cast<uint8_t>(major), static_cast<uint8_t>(minor)};
    // Images shorter than six bytes keep only part of the mark; major and minor are cut to one
    // byte each.
    for (size_t i = 0; i < 6 && i < m_image.size(); ++i) {
        m_image[i] = mark[i];
    }
}

uint16_t FirmwareWriter::data_checksum(const std::vector<uint8_t>& image)
{
    uint32_t sum = 0;
    for (uint8_t b : image) {
        sum += b;
    }
    // A plain byte sum cut to 16 bits: bytes summing to 0x12345 give 0x2345.
    return static_cast<uint16_t>(sum & 0xFFFF);
}

std::vector<uint8_t> FirmwareWriter::bytes(Fault fault) const
{
    std::vector<uint8_t> image = m_image;
    uint32_t magic = kMagic;
    uint32_t size = static_cast<uint32_t>(image.size());
    uint16_t checksum = data_checksum(image);
    // Taken before any fault touches the image, so a flipped bit or a shortened image no longer
    // matches this check.
    const uint32_t image_check = xor_words(image);
    switch (fault) {
        case Fault::WrongMagic:
            magic += 1;
            break;
        case Fault::WrongDataChecksum:
            checksum = static_cast<uint16_t>(checksum + 1);
            break;
        case Fault::OddSize:
            size += 2;
            break;
        case Fault::HugeSize:
            size = 0x40000000u;
            break;
        case Fault::FlippedImageBit:
            image[image.size() / 2] ^= 0x10;
            break;
        case Fault::ShortImage:
            image.resize(image.size() - 4);
            break;
        default:
            break;
    }
    // Uses kMagic, not the faulted magic, so WrongMagic leaves the header check right, while size
    // and checksum faults are already in it.
    uint32_t header_check = kMagic ^ word4 ^ word8 ^ size ^ sector_mask ^ start_address ^ image_check ^ checksum;
    if (fault == Fault::WrongHeaderCheck) {
        header_check += 1;
    }
    // Bytes 30 and 31 stay zero.
    std::vector<uint8_t> out(36, 0);
    put32(out, 0, magic);
    put32(out, 4, word4);
    put32(out, 8, word8);
    put32(out, 12, size);
    put32(out, 16, sector_mask);
    put32(out, 20, start_address);
    put32(out, 24, image_check);
    out[28] = static_cast<uint8_t>(checksum);
    out[29] = static_cast<uint8_t>(checksum >> 8);
    put32(out, 32, header_check);
    if (fault == Fault::ShortHeader) {
        // Cut after the start address, with no image.
        out.resize(20);
        return out;
    }
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

bool FirmwareWriter::write(const std::string& path, Fault fault) const
{
    const std::vector<uint8_t> data = bytes(fault);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // False if the file could not be opened or written.
    return static_cast<bool>(out);
}
