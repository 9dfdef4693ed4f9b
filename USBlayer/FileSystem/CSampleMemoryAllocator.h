#pragma once

#include <cstdint>

#include "CProgramFile.h"
#include "ZantUSBExport.h"

// Lays a program's six loops out in one block, one slice per loop in loop
// order, so the program's samples move and free as one piece. Loop 0's data
// pointer is the block's handle.
class ZANTUSB_API CSampleMemoryAllocator {
public:
    static constexpr uint32_t BLOCK_BYTES = 17280000;
    static constexpr uint32_t BLOCK_VALUES = BLOCK_BYTES / 2;

    // 16-bit values of the slice of a loop of q beat quarters.
    static uint64_t SliceValues(uint64_t beatQuarters);
    // Frames of the same slice: the loop's BufferLength plus 4,800.
    static uint64_t SliceFrames(uint64_t beatQuarters);

    CSampleMemoryAllocator();
    explicit CSampleMemoryAllocator(CProgramFile& program);
    CSampleMemoryAllocator(const CSampleMemoryAllocator&) = delete;
    CSampleMemoryAllocator& operator=(const CSampleMemoryAllocator&) = delete;
    virtual ~CSampleMemoryAllocator();

    void Free();
    void Init(CProgramFile& program);
    // Returns false when a loop got no slice (its data pointer is then
    // null) or a loop's samples had to be cut to fit its slice.
    bool Alloc(bool bCopyData, bool bRelease);
    static void FreeSampleData(CProgramFile& program);

    bool HasSlice(int n) const;
    uint32_t GetSliceStart(int n) const;
    uint32_t GetSliceLength(int n) const;
    const short* GetBlock() const { return m_pBlock; }

    uint32_t m_dwAllocatedLength;

private:
    CProgramFile* m_pProgram;
    short* m_pBlock;
    uint32_t m_dwSliceStart[CProgramFile::NUM_LOOPS];
    uint32_t m_dwSliceLength[CProgramFile::NUM_LOOPS];
};
