#include "CSampleMemoryAllocator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "SampleBlockRegistry.h"

namespace {

// The distinct allocations the loops' old pointers stand for, decided by
// address: a pointer inside a block the allocator laid out is never an
// allocation of its own. Loop 0's pointer at a block's start is that block
// (the program's handle to it); pointers into the block being replaced are
// freed with it, and pointers into any other block belong to someone else.
std::vector<short*> OwnersOf(short* const old[CProgramFile::NUM_LOOPS], const short* replacedBlock)
{
    const SampleBlockRegistry& blocks = SampleBlockRegistry::Instance();
    std::vector<short*> owners;
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        short* p = old[n];
        if (p == nullptr || p == replacedBlock) {
            continue;
        }
        const short* block = blocks.BlockOf(p);
        if (block != nullptr && !(n == 0 && block == p)) {
            continue;
        }
        if (std::find(owners.begin(), owners.end(), p) == owners.end()) {
            owners.push_back(p);
        }
    }
    return owners;
}

// How many values may be read at p: never past the end of a block it lies
// in, whatever the loop's length claims.
uint64_t ReadableValues(const short* p)
{
    const uint64_t inBlock = SampleBlockRegistry::Instance().ValuesToBlockEnd(p);
    return inBlock == 0 ? UINT64_MAX : inBlock;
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
    if (m_pBlock != nullptr) {
        SampleBlockRegistry::Instance().Remove(m_pBlock);
    }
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
            values = std::min(values, ReadableValues(old[n]));
            std::memcpy(start, old[n], values * sizeof(short));
        }
    }

    SampleBlockRegistry& blocks = SampleBlockRegistry::Instance();
    if (bCopyData) {
        for (short* owner : OwnersOf(old, replaced)) {
            blocks.Remove(owner);
            delete[] owner;
        }
    }
    if (replaced != nullptr) {
        blocks.Remove(replaced);
        delete[] replaced;
    }
    if (blockFull) {
        delete[] m_pBlock;
        m_pBlock = nullptr;
    } else {
        SampleBlockRegistry::Layout layout;
        for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
            layout[n].start = m_dwSliceStart[n];
            layout[n].length = m_dwSliceLength[n];
        }
        blocks.Add(m_pBlock, layout);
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
    SampleBlockRegistry::Instance().Remove(block);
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
