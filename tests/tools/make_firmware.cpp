// Writes a firmware file for the emulated unit:
//   make_firmware OUT SIZE MAJOR MINOR [MASK [FAULT]]
// FAULT is one of: none magic header-check short-header short-image
// image-bit data-checksum odd-size huge-size.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FirmwareWriter.h"

namespace {

bool parse_fault(const char* name, FirmwareWriter::Fault& fault)
{
    using F = FirmwareWriter::Fault;
    const struct {
        const char* name;
        F fault;
    } table[] = {{"none", F::None},
                 {"magic", F::WrongMagic},
                 {"header-check", F::WrongHeaderCheck},
                 {"short-header", F::ShortHeader},
                 {"short-image", F::ShortImage},
                 {"image-bit", F::FlippedImageBit},
                 {"data-checksum", F::WrongDataChecksum},
                 {"odd-size", F::OddSize},
                 {"huge-size", F::HugeSize}};
    // Matching is exact and case-sensitive, so "Magic" is reported as unknown.
    for (const auto& entry : table) {
        if (std::strcmp(entry.name, name) == 0) {
            fault = entry.fault;
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    // OUT, SIZE, MAJOR and MINOR are required; FAULT can only be given after MASK, since arguments
    // are read by position.
    if (argc < 5 || argc > 7) {
        std::fprintf(stderr, "usage: %s OUT SIZE MAJOR MINOR [MASK [FAULT]]\n", argv[0]);
        return 2;
    }
    // Base 0 accepts decimal, 0x hex or leading-0 octal, so "0x100" gives 256 and passes; text
    // that does not parse gives 0, which the check below rejects.
    const unsigned long size = std::strtoul(argv[2], nullptr, 0);
    if (size < 8 || size % 4 != 0 || size > 4ul * 1024 * 1024) {
        std::fprintf(stderr, "SIZE must be a multiple of 4 from 8 to 4 MiB\n");
        return 2;
    }
    // atoi turns non-numeric version text into 0 without any error.
    FirmwareWriter writer(static_cast<uint32_t>(size), std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc > 5) {
        writer.sector_mask = static_cast<uint32_t>(std::strtoul(argv[5], nullptr, 0));
    }
    // Stays None when FAULT is omitted, and parse_fault leaves it unchanged on a failed lookup.
    FirmwareWriter::Fault fault = FirmwareWriter::Fault::None;
    if (argc > 6 && !parse_fault(argv[6], fault)) {
        std::fprintf(stderr, "unknown fault '%s'\n", argv[6]);
        return 2;
    }
    if (!writer.write(argv[1], fault)) {
        std::fprintf(stderr, "cannot write '%s'\n", argv[1]);
        // Exit code 1 marks a failed write, apart from the code 2 used for bad arguments.
        return 1;
    }
    return 0;
}
