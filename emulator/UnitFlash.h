#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the unit keeps in its flash: 99 programs of six loops, each loop a
// record and its sample bytes exactly as the PC sent them, the protection
// flags and the custom loop group. It can be kept in a folder between runs:
// one file per program and one for the settings, each replaced whole.
class UnitFlash {
public:
    static constexpr int PROGRAMS = 99;
    static constexpr int LOOPS = 6;
    // Room for every program at its largest block.
    static constexpr uint64_t CAPACITY_BYTES = 99ull * 17280000ull;
    static constexpr uint64_t MAX_LOOP_BYTES = 17280000ull;

    struct Loop {
        std::vector<uint8_t> record;
        std::vector<uint8_t> samples;
    };

    UnitFlash();

    static bool valid_program(int p) { return p >= 0 && p < PROGRAMS; }
    static bool valid_loop(int n) { return n >= 0 && n < LOOPS; }

    Loop& loop(int p, int n) { return m_loops[index(p, n)]; }
    const Loop& loop(int p, int n) const { return m_loops[index(p, n)]; }

    void erase_loop(int p, int n);
    void erase_program(int p);

    bool is_protected(int p) const { return m_protected[static_cast<size_t>(p)]; }
    void set_protected(int p, bool on) { m_protected[static_cast<size_t>(p)] = on; }
    // 13 bytes, bit (p mod 8) of byte (p / 8) for a protected program p.
    std::vector<uint8_t> protection_bitmap() const;

    std::array<uint8_t, 6>& custom_group() { return m_custom; }
    const std::array<uint8_t, 6>& custom_group() const { return m_custom; }

    // Percent of the flash that records and sample bytes take, rounded up.
    int usage_percent() const;

    // Persistence. save_* create the folder when needed; load reads whatever
    // the folder holds and returns false when a file in it is damaged (that
    // program stays empty).
    bool save(const std::string& folder) const;
    bool save_program(const std::string& folder, int p) const;
    bool save_settings(const std::string& folder) const;
    bool load(const std::string& folder);

private:
    static size_t index(int p, int n) { return static_cast<size_t>(p * LOOPS + n); }
    static std::string program_path(const std::string& folder, int p);
    bool load_program(const std::string& path, int p);
    bool load_settings(const std::string& path);

    std::vector<Loop> m_loops;
    std::array<bool, PROGRAMS> m_protected{};
    std::array<uint8_t, 6> m_custom{};
};
