/*
 * Holds the tree's own copy of a program's records. The constructor and later updates both go
 * through SetProgram, which clears every loop's sample data pointer in that copy. The label is
 * formatted from the copy's program number.
 */
#include "ProProgramItem.h"

#include "VTProUtils.h"

ProProgramItem::ProProgramItem(const CProgramFile& program, const wxString& path) : m_path(path)
{
    SetProgram(program);
}

void ProProgramItem::SetProgram(const CProgramFile& program)
{
    m_program = program;
    // Only the copy's pointers are cleared; the caller's program keeps its own.
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n)
        m_program.GetSampleFile(n).m_pSampleData = nullptr;
}

ProProgramItem::~ProProgramItem() = default;

bool ProProgramItem::IsProgramFile() const
{
    return true;
}

wxString ProProgramItem::GetLabel() const
{
    return VTProUtils::ProgramNumber2String(m_program.m_nProgramNumber);
}
