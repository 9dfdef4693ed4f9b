/*
 * Counts test time that moves only on sleeps, idle steps and explicit advances.
 */
#include "VirtualClock.h"

VirtualClock::VirtualClock(int idle_step_ms) : m_idle_step(idle_step_ms > 0 ? idle_step_ms : 1) {}

void VirtualClock::sleep_ms(int ms)
{
    if (ms > 0) {
        m_now += ms;
        m_slept += ms;
    }
}
