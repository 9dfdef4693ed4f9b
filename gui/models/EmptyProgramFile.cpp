/*
 * Builds a program with the given number and copies the default group-1 loop lengths into its
 * custom group before calling Init.
 */
#include "EmptyProgramFile.h"

#include <algorithm>

#include "ComposerConstants.h"

EmptyProgramFile::EmptyProgramFile(int number)
{
    SetProgramNumber(number);
    std::copy(std::begin(DEFAULT_GROUP1_BEAT_QUARTERS), std::end(DEFAULT_GROUP1_BEAT_QUARTERS),
              m_stCustomGroup.lengths);
    Init(m_nLoopGroup, m_stCustomGroup);
}

EmptyProgramFile::~EmptyProgramFile() = default;
