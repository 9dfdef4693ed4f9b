/*
 * Keeps one process-wide map from each sample block's start to its slice layout, guarded by a
 * mutex, so any pointer can be traced to the block and slice it lies in. The public members take
 * the lock; Find takes none and relies on its callers holding it.
 */
#include "SampleBlockRegistry.h"

#include <cstring>
#include <functional>

#include "CSampleMemoryAllocator.h"

SampleBlockRegistry& SampleBlockRegistry::Instance()
{
    static SampleBlockRegistry registry;
    return registry;
}

void SampleBlockRegistry::Add(const short* block, const Layout& layout)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // operator[] either inserts a new entry or overwrites the layout of a block that was added
    // before.
    Layout& kept = m_blocks[block];
    std::memcpy(&kept, &layout, sizeof kept);
}

void SampleBlockRegistry::Remove(const short* block)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_blocks.erase(block);
}

std::map<const short*, SampleBlockRegistry::Layout>::const_iterator SampleBlockRegistry::Find(const short* p) const
{
    if (p == nullptr || m_blocks.empty()) {
        return m_blocks.end();
    }
    // The last block starting at or before p; pointers of different
    // allocations are compared through std::less, which orders them all.
    auto it = m_blocks.upper_bound(p);
    if (it == m_blocks.begin()) {
        return m_blocks.end();
    }
    --it;
    const std::less<const short*> before;
    // A block covers BLOCK_VALUES values, so a pointer at or past start + 8,640,000 belongs to no
    // block.
    if (!before(p, it->first + CSampleMemoryAllocator::BLOCK_VALUES)) {
        return m_blocks.end();
    }
    return it;
}

const short* SampleBlockRegistry::BlockOf(const short* p) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto it = Find(p);
    return it == m_blocks.end() ? nullptr : it->first;
}

bool SampleBlockRegistry::IsBlock(const short* p) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return p != nullptr && m_blocks.count(p) != 0;
}

uint64_t SampleBlockRegistry::ValuesToBlockEnd(const short* p) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto it = Find(p);
    if (it == m_blocks.end()) {
        return 0;
    }
    // For example, p = start + 100 gives 8,640,000 − 100 = 8,639,900.
    return CSampleMemoryAllocator::BLOCK_VALUES - static_cast<uint64_t>(p - it->first);
}

uint64_t SampleBlockRegistry::ValuesToSliceEnd(const short* p) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto it = Find(p);
    if (it == m_blocks.end()) {
        return 0;
    }
    const uint64_t at = static_cast<uint64_t>(p - it->first);
    for (const Slice& slice : it->second) {
        // Slices of length 0 belong to loops that got no slice and are skipped. With a slice at 0
        // of 129,600 values, p at offset 100 leaves 129,500.
        if (slice.length != 0 && at >= slice.start && at < uint64_t(slice.start) + slice.length) {
            return uint64_t(slice.start) + slice.length - at;
        }
    }
    return 0;
}
