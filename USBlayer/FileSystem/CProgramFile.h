#pragma once

#include <cstdint>

#include "CSampleFile.h"
#include "ZantUSBExport.h"
#include "stCustomGroup.h"

// One unit program: six loops, the loop group and the custom loop lengths.
// Destroying a program never frees its sample data.
class ZANTUSB_API CProgramFile {
public:
    // The unit holds NUM_PROGRAMS programs of NUM_LOOPS loops each.
    enum { NUM_PROGRAMS = 99, NUM_LOOPS = 6, NUM_GROUPS = 3, MAX_PROGRAM = NUM_PROGRAMS - 1 };

    // Loop lengths in beat quarters, [LoopGroup][loop].
    static const int32_t m_cnLoopLengths[NUM_GROUPS][NUM_LOOPS];

    // Frames of a loop's sample memory for a length in beat quarters.
    static uint32_t BufferLengthFor(uint32_t beatQuarters);
    // Length of loop n under a group; the custom lengths serve group 0 and
    // any group the table does not hold.
    static int32_t LoopLengthFor(int group, int n, const int32_t custom[NUM_LOOPS]);

    // The longest length loop n can be given later without a new layout:
    // emptying a loop or updating the custom group takes its length from the
    // program's custom group or from any loop's own custom lengths.
    int32_t LongestLoopLength(int n) const;

    CProgramFile();
    explicit CProgramFile(int n);
    CProgramFile(const CProgramFile& src);
    virtual ~CProgramFile();

    CProgramFile& operator=(const CProgramFile& src);

    void Init(int group, stCustomGroup custom);
    void SetLoopGroup(int group, stCustomGroup custom);
    void InitEmptySample(int n);
    void UpdateCustomGroup();
    void SetSampleEmpty(int n, bool empty);
    void EraseSample(int n);
    void Erase();
    void Clear();
    CSampleFile& GetSampleFile(int n);
    const CSampleFile& GetSampleFile(int n) const;
    bool IsProgramEmpty() const;
    void SetProgramNumber(int n);
    void SetSample(int n, const CSampleFile& loop);
    void Swap(CProgramFile& other);
    int GetNumUsedSectors();

    int Serialise(unsigned char*& p) const;
    int SerialiseSample(int n, unsigned char*& p) const;
    // Readers are bounded by end and refuse malformed records, leaving the
    // program unchanged.
    bool Deserialise(const unsigned char*& p, const unsigned char* end);
    bool DeserialiseSample(int n, const unsigned char*& p, const unsigned char* end);

    bool m_bLoopEmpty[NUM_LOOPS];
    bool m_bProgramEmpty;
    int32_t m_nProgramNumber;
    stCustomGroup m_stCustomGroup;
    int32_t m_nLoopGroup;
    CSampleFile m_cSampleFiles[NUM_LOOPS];

private:
    static void CheckLoopIndex(int n);
    bool AllLoopsEmpty() const;
};
