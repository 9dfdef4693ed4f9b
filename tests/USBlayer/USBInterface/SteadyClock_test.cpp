// The production clock, on real time: these prove the link's waits are wired
// to the values they should have.
#include "SteadyClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "EmulatedBridge.h"
#include "EmulatedUnit.h"
#include "LinkRig.h"
#include "NullSerialisable.h"
#include "USBErrors.h"
#include "USBInterface.h"
#include "USBMessageTable.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(SteadyClock, ScaleTexts)
{
    struct Case {
        const char* text;
        double scale;
    } cases[] = {{nullptr, 1.0}, {"", 1.0},    {"0.01", 0.01}, {"2", 2.0},    {"0", 1.0},
                 {"-1", 1.0},    {"1e9", 1.0}, {"fast", 1.0},  {"0.5x", 1.0}, {"nan", 1.0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(SteadyClock::parse_scale(c.text), c.scale) << (c.text ? c.text : "(unset)");
    }
}

TEST(SteadyClock, EnvironmentScaleShortensTheWaits)
{
    // With a scale of 0.01, a 1000 ms sleep must take under 500 ms of real time, yet the clock
    // must still report at least 1000 ms.
    setenv("VTPRO_LINK_TIME_SCALE", "0.01", 1);
    auto clock = USBClock::from_environment();
    // The variable is removed right after the clock reads it, so no later test sees the scale.
    unsetenv("VTPRO_LINK_TIME_SCALE");
    const auto start = Clock::now();
    clock->sleep_ms(1000);
    EXPECT_LT(MillisecondsSince(start), 500);
    EXPECT_GE(clock->now_ms(), 1000);
}

class RealTimeLink : public ::testing::Test {
protected:
    std::shared_ptr<SteadyClock> clock = std::make_shared<SteadyClock>();
    std::shared_ptr<EmulatedUnit> unit = std::make_shared<EmulatedUnit>();
    USBInterface link{std::make_unique<EmulatedBridge>(unit, clock), clock};
};

// On real time, reset_interface must take at least one second but stay under 1.9 s.
TEST_F(RealTimeLink, HandshakeWaitsOneSecondFirst)
{
    ASSERT_EQ(link.open(), 0);
    const auto start = Clock::now();
    EXPECT_EQ(link.reset_interface(), 0);
    const long long took = MillisecondsSince(start);
    EXPECT_GE(took, 1000);
    EXPECT_LT(took, 1900);
}

// The scripted answer arrives at once, yet transact may return only after 1 to 2.9 s, once the
// line has stayed quiet after the answer.
TEST_F(RealTimeLink, ExchangeEndsAfterOneToTwoSecondsOfSilence)
{
    ScriptedUnit script;
    script.answers[REQ_FLASH_USAGE_PERCENT] = {Frame(RESP_FLASH_USAGE_PERCENT, 37)};
    unit->set_handler(&script);
    ASSERT_EQ(link.open(), 0);
    link.encode(REQ_FLASH_USAGE_PERCENT, 0, 0, Serialisable::Null, false);
    RecordingResponder responder(RESP_FLASH_USAGE_PERCENT);
    const auto start = Clock::now();
    EXPECT_EQ(link.transact(responder), 0);
    const long long took = MillisecondsSince(start);
    EXPECT_GE(took, 1000);
    EXPECT_LT(took, 2900);
    EXPECT_EQ(responder.frames.size(), 1u);
}

// A default USBInterface builds its own bridge. With no device attached, open returns FTDI_ERROR
// and leaves is_open false, and the error string must be exactly the bridge's own error text.
TEST(FtdiBridge, DefaultLinkReachesForTheRealBridge)
{
    // No bridge is attached here: opening fails with libftdi's own text.
    USBInterface link;
    EXPECT_EQ(link.open(), FTDI_ERROR);
    EXPECT_FALSE(link.is_open);
    EXPECT_STRNE(USBErrors_get_error_string(), "");
    EXPECT_STREQ(USBErrors_get_error_string(), link.bridge().error_text());
}

}  // namespace
