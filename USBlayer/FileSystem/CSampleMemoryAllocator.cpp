#include "CSampleMemoryAllocator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// True when p lies inside the block that starts at block.
bool InsideBlock(const short* p, const short* block)
{
    if (p == nullptr || block == nullptr) {
        return false;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    return at >= start && at < start + CSampleMemoryAllocator::BLOCK_BYTES;
}

// True when the loops sit exactly where an earlier layout put them, one
// slice after another from loop 0: then loop 0's pointer is the only
// allocation and the others must not be freed on their own. A loop's slice
// follows from its length in beat quarters, or from its buffer length when
// the group changed since (which leaves buffer lengths alone).
bool SharesOneBlock(const CProgramFile& program)
{
    const short* block = program.GetSampleFile(0).m_pSampleData;
    if (block == nullptr) {
        return false;
    }
    uint64_t offset = 0;
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        const CSampleFile& loop = program.GetSampleFile(n);
        if (loop.m_pSampleData == nullptr) {
            continue;
        }
        if (offset >= CSampleMemoryAllocator::BLOCK_VALUES || loop.m_pSampleData != block + offset) {
            return false;
        }
        const CSampleFile* next = nullptr;
        for (int k = n + 1; k < CProgramFile::NUM_LOOPS && next == nullptr; ++k) {
            if (program.GetSampleFile(k).m_pSampleData != nullptr) {
                next = &program.GetSampleFile(k);
            }
        }
        if (next == nullptr) {
            break;
        }
        const uint64_t byLength = CSampleMemoryAllocator::SliceValues(loop.m_cInfo.m_wNumBeatQuarters);
        const uint64_t byBuffer = 2 * uint64_t(loop.m_cInfo.m_dwBufferLength) + 9600;
        offset += (next->m_pSampleData == block + offset + byBuffer) ? byBuffer : byLength;
    }
    return true;
}

// How many values may be read at p when it lies in a known block: never
// past the block's end, whatever the loop's length claims.
uint64_t ReadableValues(const short* p, const short* sharedBlock, const short* replacedBlock)
{
    for (const short* block : {sharedBlock, replacedBlock}) {
        if (InsideBlock(p, block)) {
            return CSampleMemoryAllocator::BLOCK_VALUES - static_cast<uint64_t>(p - block);
        }
    }
    return UINT64_MAX;
}

// The distinct allocations behind the loops' old pointers; none of them
// lies inside the block being replaced, which is freed on its own.
std::vector<short*> OwnersOf(short* const old[CProgramFile::NUM_LOOPS], bool shared, short* replacedBlock)
{
    std::vector<short*> owners;
    const int count = shared ? 1 : CProgramFile::NUM_LOOPS;
    for (int n = 0; n < count; ++n) {
        short* p = old[n];
        if (p == nullptr || InsideBlock(p, replacedBlock)) {
            continue;
        }
        if (std::find(owners.begin(), owners.end(), p) == owners.end()) {
            owners.push_back(p);
        }
    }
    return owners;
}

}  // namespace

uint64_t CSampleMemoryAllocator::SliceValues(uint64_t beatQuarters)
{
    return beatQuarters * 24000u + 33600u;
}

uint64_t CSampleMemoryAllocator::SliceFrames(uint64_t beatQuarters)
{
    return SliceValues(beatQuarters) / 2;
}

CSampleMemoryAllocator::CSampleMemoryAllocator()
    : m_dwAllocatedLength(0), m_pProgram(nullptr), m_pBlock(nullptr), m_dwSliceStart(), m_dwSliceLength()
{}

CSampleMemoryAllocator::CSampleMemoryAllocator(CProgramFile& program) : CSampleMemoryAllocator()
{
    m_pProgram = &program;
}

CSampleMemoryAllocator::~CSampleMemoryAllocator()
{
    Free();
}

void CSampleMemoryAllocator::Free()
{
    delete[] m_pBlock;
    m_pBlock = nullptr;
}

void CSampleMemoryAllocator::Init(CProgramFile& program)
{
    // Adopting the block it already owns (the program is its own, or a copy
    // of it) must not free it first.
    short* adopted = program.GetSampleFile(0).m_pSampleData;
    if (adopted != m_pBlock) {
        Free();
    }
    m_pProgram = &program;
    m_pBlock = adopted;
}

bool CSampleMemoryAllocator::Alloc(bool bCopyData, bool bRelease)
{
    if (m_pProgram == nullptr) {
        return false;
    }
    // The old block stays alive until the loops' samples have been copied
    // out of it: the program's loops may well point into it.
    short* replaced = m_pBlock;
    m_pBlock = new short[BLOCK_VALUES];
    m_dwAllocatedLength = 0;
    std::fill(std::begin(m_dwSliceStart), std::end(m_dwSliceStart), 0u);
    std::fill(std::begin(m_dwSliceLength), std::end(m_dwSliceLength), 0u);

    CProgramFile& program = *m_pProgram;
    const int programNumber = program.m_nProgramNumber;
    const int group = program.m_nLoopGroup;
    short* old[CProgramFile::NUM_LOOPS];
    const bool shared = SharesOneBlock(program);
    bool complete = true;
    bool blockFull = false;

    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        CSampleFile& loop = program.GetSampleFile(n);
        CSampleInfo& info = loop.m_cInfo;
        int32_t custom[CProgramFile::NUM_LOOPS];
        for (int i = 0; i < CProgramFile::NUM_LOOPS; ++i) {
            custom[i] = info.m_wCustomLengths[i];
        }
        const uint32_t q = static_cast<uint16_t>(CProgramFile::LoopLengthFor(group, n, custom));
        info.m_wNumBeatQuarters = static_cast<uint16_t>(q);
        info.m_dwBufferLength = CProgramFile::BufferLengthFor(q);
        info.m_wProgram = static_cast<uint16_t>(programNumber);
        info.m_wID = static_cast<uint16_t>(n);
        info.m_wLoopGroup = static_cast<uint16_t>(group);
        old[n] = loop.m_pSampleData;

        const uint64_t slice = SliceValues(q);
        // Loop 0's pointer is the block's only handle once it is released,
        // so when loop 0 gets no slice no later loop may get one either.
        if (blockFull || uint64_t(m_dwAllocatedLength) + slice >= BLOCK_VALUES) {
            blockFull = blockFull || n == 0;
            loop.SetDataStartAddress(nullptr);
            complete = false;
            continue;
        }
        short* start = m_pBlock + m_dwAllocatedLength;
        m_dwSliceStart[n] = m_dwAllocatedLength;
        m_dwSliceLength[n] = static_cast<uint32_t>(slice);
        m_dwAllocatedLength += static_cast<uint32_t>(slice);
        loop.SetDataStartAddress(start);
        if (bCopyData && old[n] != nullptr) {
            uint64_t values = uint64_t(info.m_dwSampleLength) * 2;
            if (values > slice) {
                // Never copy past the slice; the loop is cut to what it holds.
                values = slice;
                info.m_dwSampleLength = static_cast<uint32_t>(slice / 2);
                loop.SetDataStartAddress(start);
                complete = false;
            }
            values = std::min(values, ReadableValues(old[n], shared ? old[0] : nullptr, replaced));
            std::memcpy(start, old[n], values * sizeof(short));
        }
    }

    if (bCopyData) {
        for (short* owner : OwnersOf(old, shared, replaced)) {
            delete[] owner;
        }
    }
    delete[] replaced;
    if (blockFull) {
        Free();
    }
    if (bRelease) {
        m_pBlock = nullptr;
    }
    return complete;
}

void CSampleMemoryAllocator::FreeSampleData(CProgramFile& program)
{
    short* block = program.GetSampleFile(0).m_pSampleData;
    if (block == nullptr) {
        return;
    }
    delete[] block;
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        program.GetSampleFile(n).SetDataStartAddress(nullptr);
    }
}

bool CSampleMemoryAllocator::HasSlice(int n) const
{
    return n >= 0 && n < CProgramFile::NUM_LOOPS && m_dwSliceLength[n] != 0;
}

uint32_t CSampleMemoryAllocator::GetSliceStart(int n) const
{
    return HasSlice(n) ? m_dwSliceStart[n] : 0;
}

uint32_t CSampleMemoryAllocator::GetSliceLength(int n) const
{
    return HasSlice(n) ? m_dwSliceLength[n] : 0;
}
