/*
 * Bridge wrapper that forwards every call to an inner bridge but flips one bit in every m_every-th
 * byte that passes through. Reads and writes keep separate running byte counts across calls, so
 * where the flips land depends only on the order of bytes, never on how they are split into calls.
 * flips totals how many bits were changed.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "USBBridge.h"

// Line noise between the PC and the unit: flips one bit of every n-th byte
// in each direction, at fixed places so a run is repeatable.
class NoisyBridge : public USBBridge {
public:
    NoisyBridge(std::unique_ptr<USBBridge> inner, long every) : m_inner(std::move(inner)), m_every(every) {}

    int open() override { return m_inner->open(); }
    int close() override { return m_inner->close(); }
    int usb_reset() override { return m_inner->usb_reset(); }
    int purge() override { return m_inner->purge(); }
    int read(unsigned char* buf, int size) override
    {
        const int n = m_inner->read(buf, size);
        spoil(buf, n, m_read_count);
        return n;
    }
    int write(const unsigned char* buf, int size) override
    {
        // The caller's buffer is const, so the bits are flipped in a copy. The copy is at least
        // one byte long, so new[] never gets a zero or negative size.
        std::unique_ptr<unsigned char[]> copy(new unsigned char[size > 0 ? size : 1]);
        std::copy(buf, buf + (size > 0 ? size : 0), copy.get());
        spoil(copy.get(), size, m_write_count);
        return m_inner->write(copy.get(), size);
    }
    const char* error_text() override { return m_inner->error_text(); }

    long flips = 0;

private:
    void spoil(unsigned char* buf, int n, long& count)
    {
        // A zero or negative n from read spoils nothing. Example with m_every 100: byte 100 gets
        // bit 1 flipped, byte 200 gets bit 2, and byte 800 gets bit 0.
        for (int i = 0; i < n; ++i) {
            if (++count % m_every == 0) {
                buf[i] ^= static_cast<unsigned char>(1u << (count / m_every % 8));
                ++flips;
            }
        }
    }

    std::unique_ptr<USBBridge> m_inner;
    long m_every;
    long m_read_count = 0;
    long m_write_count = 0;
};
