/*
 * Holds the emulated unit's flash in memory and mirrors it to a folder. The folder holds one
 * settings file with the protection bitmap and the custom group, and one file per program holding
 * its six loops as length-prefixed record and sample blocks. Saving builds each file in memory and
 * hands it to write_file. Loading reads a file whole and walks it with Reader, which fails instead
 * of running past the end, and commits only after the entire file has checked out. A program whose
 * file fails to load is erased, while a damaged settings file leaves the current settings as they
 * were.
 */
#include "UnitFlash.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "UnitLoopRecord.h"

namespace fs = std::filesystem;

namespace {

// Each file starts with four magic bytes and the FORMAT byte; a load rejects any file whose first
// five bytes differ.
const char PROGRAM_MAGIC[4] = {'V', 'T', 'P', 'P'};
const char SETTINGS_MAGIC[4] = {'V', 'T', 'P', 'U'};
constexpr uint8_t FORMAT = 1;
// Starting custom loop group, copied in by the constructor and replaced only by a settings file
// that loads.
const uint8_t DEFAULT_CUSTOM[6] = {4, 8, 16, 16, 32, 64};

// Little-endian: 0x01020304 is appended as 04 03 02 01, the order UnitLoopRecord::get32 reads
// back.
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// Reads from a byte image with every length checked against what is left.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool take(void* dst, size_t n)
    {
        // m_at never passes the size, so this subtraction cannot wrap, and comparing against what
        // is left keeps a large n from overflowing m_at + n.
        if (m_bytes.size() - m_at < n) {
            return false;
        }
        std::copy_n(m_bytes.begin() + static_cast<long>(m_at), n, static_cast<uint8_t*>(dst));
        m_at += n;
        return true;
    }
    bool take32(uint32_t& v)
    {
        std::vector<uint8_t> b(4);
        if (!take(b.data(), 4)) {
            return false;
        }
        v = UnitLoopRecord::get32(b, 0);
        return true;
    }
    // n comes from the file itself, so it is checked against the bytes left before anything is
    // allocated or copied.
    bool take_vector(std::vector<uint8_t>& v, uint32_t n)
    {
        if (m_bytes.size() - m_at < n) {
            return false;
        }
        v.assign(m_bytes.begin() + static_cast<long>(m_at), m_bytes.begin() + static_cast<long>(m_at + n));
        m_at += n;
        return true;
    }
    // A load demands this after the last field, so trailing bytes make a file count as damaged.
    bool at_end() const { return m_at == m_bytes.size(); }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

bool read_file(const std::string& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file reads as success with no bytes; the magic check then rejects it.
    return !in.bad();
}

// Written beside the target and renamed over it, so an interrupted save
// leaves the previous file whole.
bool write_file(const std::string& folder, const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            return false;
        }
    }
    // Any failure before the rename leaves the old file untouched, and a leftover .tmp is simply
    // overwritten by the next save.
    fs::rename(tmp, path, ec);
    return !ec;
}

// Only the three record layouts UnitLoopRecord knows are accepted as stored record sizes.
bool valid_record_length(uint32_t n)
{
    return n == UnitLoopRecord::FULL_LENGTH || n == UnitLoopRecord::V0_LENGTH || n == UnitLoopRecord::V1_LENGTH;
}

}  // namespace

// Every loop starts as the empty record for its program and slot, with no samples.
UnitFlash::UnitFlash() : m_loops(static_cast<size_t>(PROGRAMS * LOOPS))
{
    for (int p = 0; p < PROGRAMS; ++p) {
        erase_program(p);
    }
    std::copy(std::begin(DEFAULT_CUSTOM), std::end(DEFAULT_CUSTOM), m_custom.begin());
}

void UnitFlash::erase_loop(int p, int n)
{
    Loop& l = loop(p, n);
    // The record is rebuilt rather than cleared, so an erased loop still carries its program and
    // loop numbers; shrink_to_fit then releases the sample memory, which can run to
    // MAX_LOOP_BYTES.
    l.record = UnitLoopRecord::empty(p, n);
    l.samples.clear();
    l.samples.shrink_to_fit();
}

void UnitFlash::erase_program(int p)
{
    for (int n = 0; n < LOOPS; ++n) {
        erase_loop(p, n);
    }
}

std::vector<uint8_t> UnitFlash::protection_bitmap() const
{
    // 13 bytes give 104 bits for 99 programs; program 10, for example, sets bit 2 of byte 1.
    std::vector<uint8_t> map(13, 0);
    for (int p = 0; p < PROGRAMS; ++p) {
        if (m_protected[static_cast<size_t>(p)]) {
            map[static_cast<size_t>(p / 8)] |= static_cast<uint8_t>(1u << (p % 8));
        }
    }
    return map;
}

int UnitFlash::usage_percent() const
{
    uint64_t used = 0;
    for (const Loop& l : m_loops) {
        used += l.record.size();
        // Sample bytes count only for a loop whose record is not marked empty; the record itself
        // always counts.
        if (UnitLoopRecord::empty_byte(l.record) == 0) {
            used += l.samples.size();
        }
    }
    // Rounds up: a single used byte already gives 1 percent, and the full CAPACITY_BYTES gives
    // 100.
    return static_cast<int>((used * 100 + CAPACITY_BYTES - 1) / CAPACITY_BYTES);
}

std::string UnitFlash::program_path(const std::string& folder, int p)
{
    char name[32];
    // Two-digit numbers, so program 7 is stored as program-07.bin.
    std::snprintf(name, sizeof name, "program-%02d.bin", p);
    return (fs::path(folder) / name).string();
}

bool UnitFlash::save(const std::string& folder) const
{
    bool ok = save_settings(folder);
    for (int p = 0; p < PROGRAMS; ++p) {
        // save_program comes first so every program is written even after an earlier failure; with
        // ok on the left, && would skip the rest.
        ok = save_program(folder, p) && ok;
    }
    return ok;
}

bool UnitFlash::save_program(const std::string& folder, int p) const
{
    std::vector<uint8_t> bytes(std::begin(PROGRAM_MAGIC), std::end(PROGRAM_MAGIC));
    bytes.push_back(FORMAT);
    for (int n = 0; n < LOOPS; ++n) {
        const Loop& l = loop(p, n);
        // Per loop: record length, record, sample length, samples, with each length as four
        // little-endian bytes; load_program reads them back in this order.
        put32(bytes, static_cast<uint32_t>(l.record.size()));
        bytes.insert(bytes.end(), l.record.begin(), l.record.end());
        put32(bytes, static_cast<uint32_t>(l.samples.size()));
        bytes.insert(bytes.end(), l.samples.begin(), l.samples.end());
    }
    return write_file(folder, program_path(folder, p), bytes);
}

bool UnitFlash::save_settings(const std::string& folder) const
{
    std::vector<uint8_t> bytes(std::begin(SETTINGS_MAGIC), std::end(SETTINGS_MAGIC));
    bytes.push_back(FORMAT);
    const std::vector<uint8_t> map = protection_bitmap();
    bytes.insert(bytes.end(), map.begin(), map.end());
    // Magic, FORMAT, the 13-byte bitmap and the 6 custom bytes make 24 bytes in all, which
    // load_settings requires exactly.
    bytes.insert(bytes.end(), m_custom.begin(), m_custom.end());
    return write_file(folder, (fs::path(folder) / "unit.bin").string(), bytes);
}

bool UnitFlash::load(const std::string& folder)
{
    bool ok = true;
    const std::string settings = (fs::path(folder) / "unit.bin").string();
    // A missing file is not an error: whatever the folder lacks keeps its in-memory value.
    if (fs::exists(settings)) {
        ok = load_settings(settings);
    }
    for (int p = 0; p < PROGRAMS; ++p) {
        const std::string path = program_path(folder, p);
        if (fs::exists(path) && !load_program(path, p)) {
            // A damaged file leaves the program empty rather than partly loaded.
            erase_program(p);
            ok = false;
        }
    }
    return ok;
}

bool UnitFlash::load_program(const std::string& path, int p)
{
    std::vector<uint8_t> bytes;
    if (!read_file(path, bytes)) {
        return false;
    }
    Reader in(bytes);
    char magic[4];
    uint8_t format = 0;
    if (!in.take(magic, 4) || !std::equal(magic, magic + 4, PROGRAM_MAGIC) || !in.take(&format, 1) ||
        format != FORMAT) {
        return false;
    }
    // Loops are parsed into a local array and moved in only after the whole file passes, so a
    // failure midway changes nothing here.
    Loop loaded[LOOPS];
    for (Loop& l : loaded) {
        uint32_t n = 0;
        // A record needs one of the known lengths and may claim no more sample data than
        // MAX_LOOP_BYTES, which for a non-empty record is its sample length times four.
        if (!in.take32(n) || !valid_record_length(n) || !in.take_vector(l.record, n) ||
            UnitLoopRecord::data_bytes(l.record) > MAX_LOOP_BYTES) {
            return false;
        }
        // The stored sample bytes are limited on their own and are not compared with what the
        // record claims.
        if (!in.take32(n) || n > MAX_LOOP_BYTES || !in.take_vector(l.samples, n)) {
            return false;
        }
    }
    if (!in.at_end()) {
        return false;
    }
    for (int n = 0; n < LOOPS; ++n) {
        loop(p, n) = std::move(loaded[n]);
    }
    return true;
}

bool UnitFlash::load_settings(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!read_file(path, bytes)) {
        return false;
    }
    Reader in(bytes);
    char magic[4];
    uint8_t format = 0;
    uint8_t map[13];
    std::array<uint8_t, 6> custom{};
    // Every field goes into locals first; members change only when the file holds exactly the
    // expected bytes.
    if (!in.take(magic, 4) || !std::equal(magic, magic + 4, SETTINGS_MAGIC) || !in.take(&format, 1) ||
        format != FORMAT || !in.take(map, sizeof map) || !in.take(custom.data(), custom.size()) || !in.at_end()) {
        return false;
    }
    // Bits for 99 and above in the last byte are ignored.
    for (int p = 0; p < PROGRAMS; ++p) {
        m_protected[static_cast<size_t>(p)] = (map[p / 8] >> (p % 8)) & 1;
    }
    m_custom = custom;
    return true;
}
