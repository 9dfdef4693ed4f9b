#pragma once

#include "CProgramFile.h"
#include "ProItem.h"

// A program of a playlist. Holds its own copy of the program's records; the
// copy's sample data pointers are never used.
class ProProgramItem : public ProItem {
public:
    explicit ProProgramItem(const CProgramFile& program);
    ~ProProgramItem() override;

    // Takes a copy of the program's records. The copy never points at
    // sample data: the block stays its holder's, who may free it at once.
    void SetProgram(const CProgramFile& program);

    bool IsProgramFile() const override;
    // "P-NN" of the program's number.
    wxString GetLabel() const override;

    CProgramFile m_program;
};
