#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "CProgramFile.h"

// The blocks the allocator has laid out and not yet freed, with each loop's
// slice as it was laid out. Which pointers belong to a block, and how much a
// loop may hold, are decided here by address: a program's lengths and groups
// may change after the layout, the slices do not. Shared by every allocator
// and program in the process, from any thread.
class SampleBlockRegistry {
public:
    struct Slice {
        uint32_t start = 0;   // in 16-bit values from the block start
        uint32_t length = 0;  // in 16-bit values; 0 for a loop without one
    };
    using Layout = Slice[CProgramFile::NUM_LOOPS];

    static SampleBlockRegistry& Instance();

    void Add(const short* block, const Layout& layout);
    void Remove(const short* block);
    // The start of the live block that p lies in, or null.
    const short* BlockOf(const short* p) const;
    bool IsBlock(const short* p) const;
    // Values from p to the end of its block (0 when p is in no block).
    uint64_t ValuesToBlockEnd(const short* p) const;
    // Values from p to the end of the slice it lies in (0 when p is in no
    // slice of a live block).
    uint64_t ValuesToSliceEnd(const short* p) const;

private:
    SampleBlockRegistry() = default;
    // Caller holds m_lock.
    std::map<const short*, Layout>::const_iterator Find(const short* p) const;

    mutable std::mutex m_lock;
    std::map<const short*, Layout> m_blocks;
};
