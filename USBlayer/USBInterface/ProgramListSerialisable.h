#pragma once

#include "CProgramFile.h"
#include "Serialisable.h"

// Reads the program list: frames of whole programs, six records each, every
// program stored at its own number.
class ProgramListSerialisable : public Serialisable {
public:
    static constexpr int PROGRAMS = CProgramFile::NUM_PROGRAMS;

    // Empties every entry of the list.
    explicit ProgramListSerialisable(CProgramFile (&list)[PROGRAMS]);

    // The count of programs the unit announced in the frame about to be read;
    // the first frame's count is the one that holds.
    void announce(int count);
    // Refuses a frame that does not end on a whole program, and a program
    // whose number has no entry. A program with no loop in it leaves the list
    // as it is: the entries start empty.
    int deserialise(const unsigned char* src, int len) override;
    int progress() const override;

    int count() const { return m_count; }
    int total() const { return m_total; }
    // Every announced program has arrived.
    bool complete() const { return m_announced && m_count >= m_total; }

private:
    CProgramFile (&m_list)[PROGRAMS];
    int m_count = 0;
    int m_total = PROGRAMS;
    bool m_announced = false;
};
