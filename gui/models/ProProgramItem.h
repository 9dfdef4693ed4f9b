#pragma once

#include "CProgramFile.h"
#include "ProItem.h"

// A program of a playlist. Holds its own copy of the program's records; the
// copy's sample data pointers are never used. A program of a PC playlist
// also remembers the file it was read from, which need not be named after
// its number; the unit's programs have no file.
class ProProgramItem : public ProItem {
public:
    explicit ProProgramItem(const CProgramFile& program, const wxString& path = wxString());
    ~ProProgramItem() override;

    // Takes a copy of the program's records. The copy never points at
    // sample data: the block stays its holder's, who may free it at once.
    void SetProgram(const CProgramFile& program);

    bool IsProgramFile() const override;
    // "P-NN" of the program's number.
    wxString GetLabel() const override;

    CProgramFile m_program;
    wxString m_path;
};
