// The whole emulated unit made from a folder, with a fault from its faults
// file, driven through its byte stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "UnitDevice.h"
#include "UnitFrameCodec.h"
#include "UnitMessageId.h"

namespace fs = std::filesystem;
namespace id = UnitMessageId;

namespace {

using Bytes = std::vector<uint8_t>;
using Codec = UnitFrameCodec;

const Bytes RESET{Codec::RESET, 0x09};

struct TempFolder {
    TempFolder()
        : path(fs::temp_directory_path() / ("vtpro-device-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
};

// The PC's side of the link, as far as these tests need it.
class Pc {
public:
    explicit Pc(EmulatedUnit& unit) : m_unit(unit) {}

    void Send(const Bytes& bytes) { m_unit.receive(bytes.data(), bytes.size(), m_now); }
    Bytes Take()
    {
        Bytes out(64000);
        out.resize(m_unit.transmit(out.data(), out.size(), m_now));
        return out;
    }
    // A request under the next sequence number; returns what came back.
    Bytes Ask(uint8_t message)
    {
        UnitFrame frame;
        frame.id = message;
        m_last = Codec::stuff(Codec::body(frame, m_seq));
        m_seq = (m_seq + 1) & 0x7F;
        Send(m_last);
        return Take();
    }
    // The unit's answer taken, so it sends no more of it.
    void Acknowledge() { Send(Codec::control(Codec::ACK, m_unitSeq++)); }
    Bytes Resend()
    {
        Send(m_last);
        return Take();
    }
    void Wait(long long ms) { m_now += ms; }

private:
    EmulatedUnit& m_unit;
    long long m_now = 0;
    int m_seq = 0;
    int m_unitSeq = 0;
    Bytes m_last;
};

TEST(UnitDevice, GoSilentEndsTheLinkAtTheNamedRequest)
{
    const struct {
        const char* line;
        int heard;  // requests of the id answered before the link ends
    } cases[] = {
        {"go-silent 0x63\n", 0},
        {"go-silent 0x63 2\n", 2},
        {"go-silent 99 1\n", 1},  // decimal ids as well
        {"go-silent 0x63 -4\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TempFolder folder;
        std::ofstream(folder.path / UnitDevice::FAULTS_FILE) << c.line;
        UnitDevice device(folder.path.string());
        EmulatedUnit& unit = device.unit();
        Pc pc(unit);
        pc.Send(RESET);
        ASSERT_EQ(pc.Take(), RESET);

        for (int n = 0; n < c.heard; ++n) {
            // Requests of other ids do not count.
            Bytes answer = pc.Ask(id::SAMPLE_RATE);
            ASSERT_FALSE(answer.empty());
            pc.Acknowledge();
            answer = pc.Ask(id::FLASH_USAGE);
            ASSERT_GT(answer.size(), Codec::control(Codec::ACK, 0).size()) << "acknowledged and answered";
            pc.Acknowledge();
        }
        const size_t accepted = unit.accepted().size();
        const int acks = unit.stats().acks_sent;

        // Not even acknowledged: the PC's resends, a reset and other
        // requests go unheard too, however long the PC waits.
        EXPECT_TRUE(pc.Ask(id::FLASH_USAGE).empty());
        EXPECT_TRUE(pc.Resend().empty());
        pc.Send(RESET);
        EXPECT_TRUE(pc.Take().empty());
        EXPECT_TRUE(pc.Ask(id::SAMPLE_RATE).empty());
        pc.Wait(10000);
        EXPECT_TRUE(pc.Take().empty());
        EXPECT_EQ(unit.accepted().size(), accepted);
        EXPECT_EQ(unit.stats().acks_sent, acks);
        EXPECT_EQ(unit.stats().resets_answered, 1);
    }
}

TEST(UnitDevice, WithoutTheFaultEveryRequestIsAnswered)
{
    TempFolder folder;
    std::ofstream(folder.path / UnitDevice::FAULTS_FILE) << "go-silent\ngo-silent x63 1\n";
    UnitDevice device(folder.path.string());
    Pc pc(device.unit());
    pc.Send(RESET);
    ASSERT_EQ(pc.Take(), RESET);
    for (int n = 0; n < 3; ++n) {
        EXPECT_FALSE(pc.Ask(id::FLASH_USAGE).empty());
        pc.Acknowledge();
    }
}

}  // namespace
