#pragma once

#include "USBClock.h"

// Test time: stands still except when the link sleeps or finds nothing to
// read, so an exchange is deterministic and costs no real time.
class VirtualClock : public USBClock {
public:
    explicit VirtualClock(int idle_step_ms = 10);

    long long now_ms() override { return m_now; }
    void sleep_ms(int ms) override;
    void idle() override { m_now += m_idle_step; }

    void advance(long long ms) { m_now += ms; }
    long long slept_ms() const { return m_slept; }

private:
    long long m_now = 0;
    long long m_slept = 0;
    int m_idle_step;
};
