#include "CLoaderFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <vector>

#include "FirmwareWriter.h"

namespace {

using Fault = FirmwareWriter::Fault;

struct Closer {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, Closer>;

// A real file on disk holding bytes, opened for reading.
File OnDisk(const std::vector<uint8_t>& bytes)
{
    File f(std::tmpfile());
    if (!bytes.empty()) {
        std::fwrite(bytes.data(), 1, bytes.size(), f.get());
    }
    std::rewind(f.get());
    return f;
}

// A stream that cannot tell its size, as a pipe would be.
File InMemory(std::vector<uint8_t>& bytes)
{
    return File(fmemopen(bytes.data(), bytes.size(), "rb"));
}

struct FileCase {
    const char* name;
    Fault fault;
    int result;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoaderFileFaults : public ::testing::TestWithParam<FileCase> {};

TEST_P(LoaderFileFaults, EachFaultGivesItsResult)
{
    const FileCase& c = GetParam();
    FirmwareWriter writer(2048, 110, 3);
    std::vector<uint8_t> bytes = writer.bytes(c.fault);
    File streams[] = {OnDisk(bytes), InMemory(bytes)};
    for (File& f : streams) {
        CLoaderFile file;
        EXPECT_EQ(file.LoadFile(f.get()), c.result);
        EXPECT_EQ(file.Image() != nullptr, c.result == CLoaderFile::LOADED);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LoaderFileFaults,
                         ::testing::Values(FileCase{"good", Fault::None, CLoaderFile::LOADED},
                                           // The PC cannot know the unit's data checksum is wrong.
                                           FileCase{"unit_checksum", Fault::WrongDataChecksum, CLoaderFile::LOADED},
                                           FileCase{"short_header", Fault::ShortHeader, CLoaderFile::SHORT_HEADER},
                                           FileCase{"magic", Fault::WrongMagic, CLoaderFile::BAD_HEADER},
                                           FileCase{"header_check", Fault::WrongHeaderCheck, CLoaderFile::BAD_HEADER},
                                           FileCase{"odd_size", Fault::OddSize, CLoaderFile::BAD_HEADER},
                                           FileCase{"huge_size", Fault::HugeSize, CLoaderFile::BAD_HEADER},
                                           FileCase{"short_image", Fault::ShortImage, CLoaderFile::SHORT_IMAGE},
                                           FileCase{"image_bit", Fault::FlippedImageBit, CLoaderFile::BAD_IMAGE}),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST(LoaderFile, GoodFileGivesHeaderFieldsAndImage)
{
    FirmwareWriter writer(1028, 110, 3);
    writer.sector_mask = 0x05;
    writer.start_address = 0x00012340;
    File f = OnDisk(writer.bytes());
    CLoaderFile file;
    ASSERT_EQ(file.LoadFile(f.get()), CLoaderFile::LOADED);
    EXPECT_EQ(file.FileSize(), 1028u);
    EXPECT_EQ(file.SectorMask(), 0x05u);
    EXPECT_EQ(file.StartAddress(), 0x00012340u);
    EXPECT_EQ(file.DataChecksum(), FirmwareWriter::data_checksum(writer.image()));
    EXPECT_EQ(std::vector<uint8_t>(file.Image(), file.Image() + 1028), writer.image());
}

TEST(LoaderFile, HandWrittenHeaderIsReadAsTheFileFormatSays)
{
    // Worked out by hand, not by the test's own writer: an image of the two
    // words 0x04030201 and 0x08070605, whose XOR is 0x0C040404; the header
    // check is 0x00030235 ^ 0x11111111 ^ 0 ^ 8 ^ 5 ^ 0x4000 ^ 0x0C040404 ^
    // 0x0024 = 0x1D165709.
    std::vector<uint8_t> bytes = {
        0x35, 0x02, 0x03, 0x00,  // kind magic
        0x11, 0x11, 0x11, 0x11,  // first further word
        0x00, 0x00, 0x00, 0x00,  // second further word
        0x08, 0x00, 0x00, 0x00,  // image length
        0x05, 0x00, 0x00, 0x00,  // sectors 0 and 2
        0x00, 0x40, 0x00, 0x00,  // start address
        0x04, 0x04, 0x04, 0x0C,  // image check
        0x24, 0x00,              // data checksum
        0x00, 0x00,              // not used
        0x09, 0x57, 0x16, 0x1D,  // header check
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
    };
    ASSERT_EQ(bytes.size(), 36u + 8u);
    File f = OnDisk(bytes);
    CLoaderFile file;
    ASSERT_EQ(file.LoadFile(f.get()), CLoaderFile::LOADED);
    EXPECT_EQ(file.FileSize(), 8u);
    EXPECT_EQ(file.SectorMask(), 0x05u);
    EXPECT_EQ(file.StartAddress(), 0x4000u);
    EXPECT_EQ(file.ImageCheck(), 0x0C040404u);
    EXPECT_EQ(file.DataChecksum(), 0x0024);
    EXPECT_EQ(file.HeaderCheck(), 0x1D165709u);
    EXPECT_EQ(std::vector<uint8_t>(file.Image(), file.Image() + 8),
              std::vector<uint8_t>(bytes.begin() + 36, bytes.end()));
}

TEST(LoaderFile, UnusedHeaderBytesAndTrailingBytesDoNotMatter)
{
    FirmwareWriter writer(64, 110, 3);
    std::vector<uint8_t> bytes = writer.bytes();
    bytes[30] = 0xAB;
    bytes[31] = 0xCD;
    bytes.push_back(0x55);
    File f = OnDisk(bytes);
    CLoaderFile file;
    EXPECT_EQ(file.LoadFile(f.get()), CLoaderFile::LOADED);
}

TEST(LoaderFile, HeaderCheckCoversOnlyTheLowHalfOfTheChecksumWord)
{
    FirmwareWriter writer(64, 110, 3);
    std::vector<uint8_t> bytes = writer.bytes();
    bytes[28] ^= 0x01;  // the checksum changes, the header check no longer matches
    File f = OnDisk(bytes);
    CLoaderFile file;
    EXPECT_EQ(file.LoadFile(f.get()), CLoaderFile::BAD_HEADER);
}

TEST(LoaderFile, EmptyFileHasNoHeader)
{
    File f = OnDisk({});
    CLoaderFile file;
    EXPECT_FALSE(file.LoadHeader(f.get()));
}

TEST(LoaderFile, SizeWithinLimitButBeyondTheFileIsRefusedBeforeReading)
{
    // A header that claims the largest sane image over a file that holds 64
    // bytes: refused from the file's size, the image never read.
    FirmwareWriter writer(64, 110, 3);
    std::vector<uint8_t> bytes = writer.bytes();
    const uint32_t claimed = CLoaderFile::MAX_IMAGE_SIZE;
    const uint32_t real = 64;
    for (int i = 0; i < 4; ++i) {
        bytes[12 + i] = static_cast<uint8_t>(claimed >> (8 * i));
        bytes[32 + i] ^= static_cast<uint8_t>((claimed ^ real) >> (8 * i));
    }
    File f = OnDisk(bytes);
    CLoaderFile file;
    EXPECT_EQ(file.LoadFile(f.get()), CLoaderFile::SHORT_IMAGE);
}

}  // namespace
