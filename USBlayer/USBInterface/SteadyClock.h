#pragma once

#include <chrono>

#include "USBClock.h"

// Real time. A scale below 1 makes every wait shorter by that factor (the
// link's milliseconds pass faster than real ones).
class SteadyClock : public USBClock {
public:
    explicit SteadyClock(double scale = 1.0);

    long long now_ms() override;
    void sleep_ms(int ms) override;
    void idle() override;

    double scale() const { return m_scale; }

    // The scale written in text (VTPRO_LINK_TIME_SCALE): a positive number up
    // to 1000; anything else gives 1.
    static double parse_scale(const char* text);

private:
    double m_scale;
    std::chrono::steady_clock::time_point m_origin;
};
