#pragma once

#include "CProgramFile.h"

// A program with every loop empty, the given number and the default custom
// lengths; number -1 stands for no program in the composer.
class EmptyProgramFile : public CProgramFile {
public:
    explicit EmptyProgramFile(int number);
    virtual ~EmptyProgramFile();
};
