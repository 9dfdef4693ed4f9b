#include "SteadyClock.h"

#include <cmath>
#include <cstdlib>
#include <thread>

namespace {
// A busy poll of an empty bridge would spin a core; a real bridge answers
// an empty read only after its latency anyway.
constexpr auto kIdlePause = std::chrono::milliseconds(1);
constexpr double kMaxScale = 1000.0;
}  // namespace

SteadyClock::SteadyClock(double scale)
    : m_scale(scale > 0.0 && scale <= kMaxScale ? scale : 1.0), m_origin(std::chrono::steady_clock::now())
{}

long long SteadyClock::now_ms()
{
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - m_origin;
    return static_cast<long long>(elapsed.count() / m_scale);
}

void SteadyClock::sleep_ms(int ms)
{
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms * m_scale));
    }
}

void SteadyClock::idle()
{
    std::this_thread::sleep_for(kIdlePause);
}

double SteadyClock::parse_scale(const char* text)
{
    if (text == nullptr || *text == '\0') {
        return 1.0;
    }
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (*end != '\0' || !std::isfinite(value) || value <= 0.0 || value > kMaxScale) {
        return 1.0;
    }
    return value;
}
