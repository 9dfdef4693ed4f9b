/*
 * Drives firmware upgrades end to end: FirmwareWriter builds an image file, optionally with one
 * Fault, and FirmwareRig writes that file and runs the delegate's upgrade against an emulated
 * unit. Each test then checks what came out: the loader frames the unit received, and the
 * messages, progress percents and done flags the rig collected. In each frame, prog names the
 * stage, seq counts data blocks and payload carries the stage's value. File faults must fail
 * before any frame goes out, and stage faults must stop at the faulty stage. The last test slows
 * every write to show that sending time is not taken as the unit's silence.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FirmwareRig.h"
#include "USBErrors.h"
#include "UpgradeFirmwareResponder.h"

namespace {

using Fault = FirmwareWriter::Fault;
using Strings = std::vector<std::string>;

// Lists each frame's prog byte in order, which is the loader stage that frame carried.
std::vector<int> Stages(const std::vector<UnitFrame>& frames)
{
    std::vector<int> out;
    for (const UnitFrame& f : frames) {
        out.push_back(f.prog);
    }
    return out;
}

TEST(Upgrade, GoodFileRunsEveryStageAndTheUnitComesBackWithTheNewVersion)
{
    FirmwareRig rig;
    // A 2048-byte image stamped with version 112.4, which the unit reports once it restarts.
    FirmwareWriter writer(2048, 112, 4);
    // Mask 0x05 sets bits 0 and 2; each set bit n goes out as the byte 0x80 | (1 << n), giving
    // 0x81 and 0x84.
    writer.sector_mask = 0x05;
    writer.start_address = 0x00008000;
    const std::string path = rig.Write(writer);
    const long long slept_before = rig.clock->slept_ms();

    ASSERT_TRUE(rig.Upgrade(path)) << USBErrors_get_error_string();

    const std::vector<UnitFrame> frames = rig.LoaderFrames();
    // Start, erase, start address, length and checksum come first, then one 0x68 frame per
    // 1024-byte block: 2048 bytes make two.
    EXPECT_EQ(Stages(frames), (std::vector<int>{0x60, 0x62, 0x66, 0x64, 0x6A, 0x68, 0x68}));
    std::vector<int> counters;
    for (const UnitFrame& f : frames) {
        counters.push_back(f.seq);
    }
    // The control stages all carry 0; only the data blocks count, 0 and then 1.
    EXPECT_EQ(counters, (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(frames[1].payload, (std::vector<uint8_t>{0x81, 0x84}));
    // Address 0x00008000 and length 2048 (0x800) each travel as four bytes, lowest first.
    EXPECT_EQ(frames[2].payload, (std::vector<uint8_t>{0x00, 0x80, 0x00, 0x00}));
    EXPECT_EQ(frames[3].payload, (std::vector<uint8_t>{0x00, 0x08, 0x00, 0x00}));
    const uint16_t sum = FirmwareWriter::data_checksum(writer.image());
    // The 16-bit image checksum goes out low byte first.
    EXPECT_EQ(frames[4].payload, (std::vector<uint8_t>{uint8_t(sum & 0xFF), uint8_t(sum >> 8)}));
    EXPECT_EQ(frames[5].payload.size(), 1024u);
    EXPECT_EQ(frames[6].payload.size(), 1024u);
    EXPECT_EQ(rig.emulated->upgrades(), 1);

    // Built with the same format, so the expected message holds the exact hex checksum.
    char checksum_text[64];
    std::snprintf(checksum_text, sizeof checksum_text, "Sending data checksum = 0x%04X", sum);
    EXPECT_EQ(rig.messages,
              (Strings{"Loading File " + path, "File Loaded successfully", "Sending start message",
                       "Setting to erase 2 sectors (0x05)", "Setting start address = 0x00008000",
                       "Setting data length = 2048", checksum_text, "Sending 2 data blocks", "Programming Flash...",
                       "Resetting device...", "Found unit: Vortel Pro emulated unit", "Sample rate = 96000.0"}));
    // The five stages give 2 to 10. Data then runs from 12 to 90 in proportion to the bytes sent,
    // giving 12 + 1024 * 78 / 2048 = 51 after the first block. The rest come while the unit
    // programs and restarts.
    EXPECT_EQ(rig.percents, (std::vector<int>{2, 4, 6, 8, 10, 51, 90, 94, 97, 100}));
    EXPECT_EQ(rig.done, (std::vector<bool>{true}));
    EXPECT_EQ(USBDelegate::progress, 100);
    // The unit was given its five seconds, on the link's clock.
    EXPECT_GE(rig.clock->slept_ms() - slept_before, 5000);

    // Reading the version back after the restart shows the unit runs the new image, 112.4.
    int major = 0;
    int minor = 0;
    char* text = nullptr;
    rig.device->GetSoftwareVersion(major, minor, text);
    EXPECT_EQ(major, 112);
    EXPECT_EQ(minor, 4);
}

TEST(Upgrade, ImageOfOneBlockAndOneWordGoesInTwoBlocks)
{
    FirmwareRig rig;
    // 1028 bytes is one full 1024-byte block plus four, so a second block carries just 4 bytes.
    FirmwareWriter writer(1028, 112, 4);
    ASSERT_TRUE(rig.Upgrade(rig.Write(writer)));
    const std::vector<UnitFrame> frames = rig.LoaderFrames();
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(frames[5].payload.size(), 1024u);
    EXPECT_EQ(frames[6].payload.size(), 4u);
    EXPECT_NE(std::find(rig.messages.begin(), rig.messages.end(), "Sending 2 data blocks"), rig.messages.end());
    // Integer division: 79872 / 1028 is 77, so the percent after the first block is 89.
    EXPECT_EQ(rig.percents[5], 12 + 1024 * 78 / 1028);
    EXPECT_EQ(rig.percents[6], 90);
}

TEST(Upgrade, BlockCounterWrapsAfter256Blocks)
{
    FirmwareRig rig;
    // 257 blocks follow five control frames; the counter is one byte, so block 255 carries 255 and
    // block 256 wraps to 0.
    FirmwareWriter writer(257 * 1024, 112, 4);
    ASSERT_TRUE(rig.Upgrade(rig.Write(writer))) << USBErrors_get_error_string();
    const std::vector<UnitFrame> frames = rig.LoaderFrames();
    ASSERT_EQ(frames.size(), 5u + 257u);
    EXPECT_EQ(frames[5 + 255].seq, 255);
    EXPECT_EQ(frames[5 + 256].seq, 0);
}

// One bad-file case: name labels the test and its printout, fault picks what FirmwareWriter
// corrupts, and code is the error the upgrade must end with.
struct FileFault {
    const char* name;
    Fault fault;
    int code;
};

// gtest calls this to print the parameter in test output, so a failure names the case instead of
// dumping its bytes.
void PrintTo(const FileFault& c, std::ostream* os)
{
    *os << c.name;
}

class UpgradeFileFaults : public ::testing::TestWithParam<FileFault> {};

// A bad file must end the upgrade after loading alone: no frame sent, just the two messages, no
// percent and a single done call with false.
TEST_P(UpgradeFileFaults, FailBeforeAnythingIsSent)
{
    FirmwareRig rig;
    FirmwareWriter writer(2048, 112, 4);
    const std::string path = rig.Write(writer, GetParam().fault);
    EXPECT_FALSE(rig.Upgrade(path));
    EXPECT_EQ(USBErrors_get_error(), GetParam().code);
    EXPECT_TRUE(rig.LoaderFrames().empty());
    EXPECT_EQ(rig.messages, (Strings{"Loading File " + path, "Failed to upgrade unit"}));
    EXPECT_TRUE(rig.percents.empty());
    EXPECT_EQ(rig.done, (std::vector<bool>{false}));
}

// A wrong magic, an odd size and an oversized length all report BAD_HEADER_CHECKSUM, like a wrong
// header check; a flipped image bit is caught by the data checksum before anything is sent.
INSTANTIATE_TEST_SUITE_P(Files, UpgradeFileFaults,
                         ::testing::Values(FileFault{"short_header", Fault::ShortHeader, FAILED_TO_READ_HEADER},
                                           FileFault{"header_check", Fault::WrongHeaderCheck, BAD_HEADER_CHECKSUM},
                                           FileFault{"magic", Fault::WrongMagic, BAD_HEADER_CHECKSUM},
                                           FileFault{"odd_size", Fault::OddSize, BAD_HEADER_CHECKSUM},
                                           FileFault{"huge_size", Fault::HugeSize, BAD_HEADER_CHECKSUM},
                                           FileFault{"short_image", Fault::ShortImage, FAILED_TO_READ_DATA},
                                           FileFault{"image_bit", Fault::FlippedImageBit, BAD_DATA_CHECKSUM}),
                         [](const ::testing::TestParamInfo<FileFault>& info) { return std::string(info.param.name); });

// An unopenable file fails with FAILED_TO_OPEN_FILE before any frame, and done still gets one
// false.
TEST(Upgrade, MissingFileCannotBeOpened)
{
    FirmwareRig rig;
    EXPECT_FALSE(rig.Upgrade("/nonexistent/firmware.bin"));
    EXPECT_EQ(USBErrors_get_error(), FAILED_TO_OPEN_FILE);
    EXPECT_TRUE(rig.LoaderFrames().empty());
    EXPECT_EQ(rig.done, (std::vector<bool>{false}));
}

TEST(Upgrade, LongPathIsCutToTheMessageText)
{
    FirmwareRig rig;
    const std::string path = "/nonexistent/" + std::string(300, 'x') + ".bin";
    EXPECT_FALSE(rig.Upgrade(path));
    ASSERT_FALSE(rig.messages.empty());
    // The first message keeps only 99 characters of "Loading File " followed by the path of over
    // 300 characters.
    EXPECT_EQ(rig.messages[0], ("Loading File " + path).substr(0, 99));
}

// One loader stage made to fail: with refuse the unit refuses it, otherwise it answers wrongly. A
// refusal maps to the stage's _RESP code and a wrong answer to the plain stage code.
struct StageFault {
    int stage;
    bool refuse;  // else a wrong answer
    int code;
};

void PrintTo(const StageFault& c, std::ostream* os)
{
    *os << "stage " << c.stage << (c.refuse ? " refused" : " wrong answer");
}

class UpgradeStageFaults : public ::testing::TestWithParam<StageFault> {};

TEST_P(UpgradeStageFaults, EndTheUpgradeWithTheStagesCode)
{
    const StageFault& c = GetParam();
    FirmwareRig rig;
    (c.refuse ? rig.emulated->loader().refuse : rig.emulated->loader().wrong_answer).insert(c.stage);
    EXPECT_FALSE(rig.Upgrade(rig.Write(FirmwareWriter(2048, 112, 4))));
    EXPECT_EQ(USBErrors_get_error(), c.code);
    EXPECT_EQ(rig.LoaderFrames().back().prog, c.stage);  // nothing sent after the fault
    EXPECT_EQ(rig.messages.back(), "Failed to upgrade unit");
    EXPECT_EQ(rig.done, (std::vector<bool>{false}));
    // The emulated unit counted no upgrade.
    EXPECT_EQ(rig.emulated->upgrades(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, UpgradeStageFaults,
    ::testing::Values(StageFault{0x60, true, START_SOFTWARE_LOADER_RESP},
                      StageFault{0x62, true, LOADER_ERASE_FLASH_SECTOR_RESP},
                      StageFault{0x66, true, SET_LOADER_START_ADDRESS_RESP},
                      StageFault{0x64, true, SET_LOADER_LENGTH_RESP}, StageFault{0x6A, true, SEND_LOADER_CHECKSUM_RESP},
                      StageFault{0x68, true, SET_LOADER_DATA_RESP}, StageFault{0x60, false, START_SOFTWARE_LOADER},
                      StageFault{0x62, false, LOADER_ERASE_FLASH_SECTOR},
                      StageFault{0x66, false, SET_LOADER_START_ADDRESS}, StageFault{0x64, false, SET_LOADER_LENGTH},
                      StageFault{0x6A, false, SEND_LOADER_CHECKSUM}, StageFault{0x68, false, SET_LOADER_DATA}));

TEST(Upgrade, LockedBootSectorAsksForTestMode)
{
    FirmwareRig rig;
    FirmwareWriter writer(2048, 112, 4);
    // Mask 0x7F asks to erase seven sectors; outside test mode the unit refuses, and the delegate
    // meets that refusal with a message pointing to test mode.
    writer.sector_mask = 0x7F;
    EXPECT_FALSE(rig.Upgrade(rig.Write(writer)));
    EXPECT_EQ(USBErrors_get_error(), LOADER_ERASE_FLASH_SECTOR_RESP);
    EXPECT_EQ(rig.messages.back(), "Failed to upgrade, invoke test mode to upgrade boot image");
    EXPECT_EQ(rig.done, (std::vector<bool>{false}));
}

TEST(Upgrade, BootSectorIsWrittenInTestMode)
{
    FirmwareRig rig;
    rig.emulated->loader().test_mode = true;
    FirmwareWriter writer(2048, 112, 4);
    writer.sector_mask = 0x7F;
    EXPECT_TRUE(rig.Upgrade(rig.Write(writer)));
    // In test mode the same mask is accepted, and all seven sectors, 0x81 to 0xC0, are sent.
    EXPECT_EQ(rig.LoaderFrames()[1].payload, (std::vector<uint8_t>{0x81, 0x82, 0x84, 0x88, 0x90, 0xA0, 0xC0}));
}

TEST(Upgrade, UnitRefusingTheImagesChecksumFails)
{
    FirmwareRig rig;
    // The file passes its own checks, but the unit refuses the checksum it is sent. The code is
    // therefore BAD_DATA_CHECKSUM_RESP, not the BAD_DATA_CHECKSUM that a flipped image bit gives.
    EXPECT_FALSE(rig.Upgrade(rig.Write(FirmwareWriter(2048, 112, 4), Fault::WrongDataChecksum)));
    EXPECT_EQ(USBErrors_get_error(), BAD_DATA_CHECKSUM_RESP);
    EXPECT_EQ(rig.messages.back(), "Failed to upgrade unit");
    EXPECT_EQ(rig.done, (std::vector<bool>{false}));
}

TEST(Upgrade, AskedForDataAfterTheImageThePcSendsAnEmptyBlock)
{
    FirmwareRig rig;
    // The unit asks for one more block after the image; the delegate answers with an empty 0x68
    // frame whose counter continues at 2, and the upgrade still succeeds.
    rig.emulated->loader().ask_once_more = true;
    EXPECT_TRUE(rig.Upgrade(rig.Write(FirmwareWriter(2048, 112, 4)))) << USBErrors_get_error_string();
    const std::vector<UnitFrame> frames = rig.LoaderFrames();
    ASSERT_EQ(frames.size(), 8u);  // five stages, two blocks, one empty block
    EXPECT_EQ(frames[7].prog, 0x68);
    EXPECT_EQ(frames[7].seq, 2);
    EXPECT_TRUE(frames[7].payload.empty());
    EXPECT_EQ(rig.done, (std::vector<bool>{true}));
}

TEST(Upgrade, UnitThatKeepsAskingForDataAfterTheImageFails)
{
    FirmwareRig rig;
    // The unit never stops asking, so the delegate sends at most MAX_EMPTY_BLOCKS empty blocks
    // after the image and then fails with SET_LOADER_DATA.
    rig.emulated->loader().more_data = true;
    EXPECT_FALSE(rig.Upgrade(rig.Write(FirmwareWriter(2048, 112, 4))));
    EXPECT_EQ(USBErrors_get_error(), SET_LOADER_DATA);
    const std::vector<UnitFrame> frames = rig.LoaderFrames();
    ASSERT_EQ(frames.size(), 7u + UpgradeFirmwareResponder::MAX_EMPTY_BLOCKS);
    for (size_t i = 7; i < frames.size(); ++i) {
        EXPECT_TRUE(frames[i].payload.empty());
    }
    EXPECT_EQ(rig.done, (std::vector<bool>{false}));
}

TEST(Upgrade, UnitThatDoesNotComeBackStillCountsAsUpgraded)
{
    FirmwareRig rig;
    // The unit never reappears after its reset. The upgrade still returns true, progress stops at
    // 94 and the last message asks for a power cycle.
    rig.emulated->no_comeback = true;
    EXPECT_TRUE(rig.Upgrade(rig.Write(FirmwareWriter(2048, 112, 4))));
    EXPECT_EQ(rig.messages.back(), "Failed to reset unit: interrupt power to reset manually");
    EXPECT_EQ(rig.percents.back(), 94);
    EXPECT_EQ(rig.done, (std::vector<bool>{true}));
}

TEST(Upgrade, ProgressAndMessagesAreTraced)
{
    FirmwareRig rig;
    // DEBUG_PROGRESS puts loader messages, percents and each REQ_LOADER frame on stderr. In those
    // lines, stage=104 is 0x68 written in decimal, and cum and total are the image bytes sent so
    // far and in all.
    USBDebug_set_flags(DEBUG_PROGRESS);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(rig.Upgrade(rig.Write(FirmwareWriter(2048, 112, 4))));
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("Loader message: File Loaded successfully\n"), std::string::npos);
    EXPECT_NE(trace.find("Loader progress = 51\n"), std::string::npos);
    EXPECT_NE(trace.find("REQ_LOADER: stage=104 cum=2048 total=2048\n"), std::string::npos);
}

}  // namespace

namespace {

// Every write costs the link's clock time, as when the PC is slow to hand
// its frames over: the unit cannot have been silent while we were sending.
class SlowBridge : public USBBridge {
public:
    // Forwards every call to inner; the clock is the one the delegate also holds, so the delay
    // added here counts against the delegate's own waits.
    SlowBridge(std::unique_ptr<USBBridge> inner, std::shared_ptr<VirtualClock> clock, int write_ms)
        : m_inner(std::move(inner)), m_clock(std::move(clock)), m_write_ms(write_ms)
    {}
    int open() override { return m_inner->open(); }
    int close() override { return m_inner->close(); }
    int usb_reset() override { return m_inner->usb_reset(); }
    int purge() override { return m_inner->purge(); }
    int read(unsigned char* buf, int size) override { return m_inner->read(buf, size); }
    int write(const unsigned char* buf, int size) override
    {
        // The clock moves only after the inner write returns, so the time passes once the unit
        // already has the frame.
        const int written = m_inner->write(buf, size);
        m_clock->advance(m_write_ms);
        return written;
    }
    const char* error_text() override { return m_inner->error_text(); }

private:
    std::unique_ptr<USBBridge> m_inner;
    std::shared_ptr<VirtualClock> m_clock;
    int m_write_ms;
};

TEST(Upgrade, TimeSpentSendingTheNextStageIsNotTheUnitsSilence)
{
    auto clock = std::make_shared<VirtualClock>();
    auto emulated = std::make_shared<UnitDevice>();
    // Aliasing constructor: unit points into the UnitDevice yet shares its ownership, keeping
    // emulated alive for as long as the bridge holds unit.
    std::shared_ptr<EmulatedUnit> unit(emulated, &emulated->unit());
    // Each write costs 2500 ms on the clock the delegate also reads. The upgrade must still
    // succeed, so that time may not count as the unit failing to answer.
    USBDelegate device(std::make_unique<SlowBridge>(std::make_unique<EmulatedBridge>(unit, clock), clock, 2500), clock);
    ASSERT_TRUE(device.Open());
    device.Reset();
    ASSERT_TRUE(device.ResetDevice());
    // Used only to write the firmware file; the upgrade itself runs through device.
    FirmwareRig files;
    const std::string path = files.Write(FirmwareWriter(2048, 112, 4));
    // Zero-initialised apart from path, whose string lives until the test ends.
    LoaderParams params{};
    params.path = path.c_str();
    EXPECT_TRUE(device.UpgradeFirmware(params)) << USBErrors_get_error_string();
    EXPECT_EQ(emulated->upgrades(), 1);
}

}  // namespace
