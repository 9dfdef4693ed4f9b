#pragma once

#include <string>
#include <vector>

#include "CProgramFile.h"
#include "CSampleMemoryAllocator.h"
#include "DemoLoop.h"

// A demo program with its own sample block: loops A onwards computed at one
// tempo, the rest left empty. The block lives as long as the object.
class DemoProgram {
public:
    // number is 0-based (0 is P-01); loopGroup is the record's 0 to 2.
    DemoProgram(int number, int loopGroup, double bpm, std::vector<DemoLoop> loops);
    DemoProgram(const DemoProgram&) = delete;
    DemoProgram& operator=(const DemoProgram&) = delete;

    // Lays the block out and computes the loops for the unit's audio rate.
    // False, with the reason in error, when a loop does not fit its slice.
    bool Build(double audioRate, std::string& error);

    int number() const { return m_number; }
    const CProgramFile& program() const { return m_program; }

private:
    int m_number;
    int m_loopGroup;
    double m_bpm;
    std::vector<DemoLoop> m_loops;
    CProgramFile m_program;
    // Declared after the program it lays out, so it goes first.
    CSampleMemoryAllocator m_memory;
};
