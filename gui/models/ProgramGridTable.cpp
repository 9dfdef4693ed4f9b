/*
 * Serves the composer grid's six rows (loops A to F) and seven columns straight from the
 * CProgramFile this table also is, turning each loop field into text and back through VTProUtils.
 * Each column has two fixed attributes, one editable and one read-only, and each cell gets one of
 * them by whether its loop is empty. The calls that change the whole program (SetProgram, Init,
 * SetCustomBeatQuarters, SetLoopGroup) replace the loop records and have the allocator adopt or
 * lay out the sample block. They also forget the WAV paths and raise the updated flag, which
 * IsUpdated returns and resets.
 */
#include "ProgramGridTable.h"

#include <algorithm>

#include "AutoPlayAttr.h"
#include "EmptyProgramFile.h"
#include "LoopModeAttr.h"
#include "LoopNameAttr.h"
#include "ReadOnlyAttr.h"
#include "VTProUtils.h"
#include "VolumeAttr.h"

wxIMPLEMENT_CLASS(ProgramGridTable, wxGridTableBase);

namespace {

const wxString COL_LABELS[ProgramGridTable::NUM_COLS] = {
    _("Loop Name"), _("AutoPlay"), _("Loop Mode"), _("Volume"), _("Sync"), _("Beats"), _("BPM"),
};
const wxString ROW_LABELS[ProgramGridTable::NUM_ROWS] = {
    _("A"), _("B"), _("C"), _("D"), _("E"), _("F"),
};

}  // namespace

// Base classes are built before members, so the CProgramFile part handed to the allocator already
// exists here.
ProgramGridTable::ProgramGridTable()
    : m_allocator(*this)
{
    SetColumnAttrs(COL_LOOP_NAME, new LoopNameAttr);
    SetColumnAttrs(COL_AUTOPLAY, new AutoPlayAttr);
    SetColumnAttrs(COL_LOOP_MODE, new LoopModeAttr);
    SetColumnAttrs(COL_VOLUME, new VolumeAttr);
    SetColumnAttrs(COL_SYNC, new ReadOnlyAttr);
    SetColumnAttrs(COL_BEATS, new ReadOnlyAttr);
    SetColumnAttrs(COL_BPM, new ReadOnlyAttr);
}

void ProgramGridTable::SetColumnAttrs(int col, wxGridCellAttr* editable)
{
    // The smart pointer takes over the single reference that new gave the attribute.
    m_editableAttrs[col] = wxGridCellAttrPtr(editable);
    // The copy shares the column's editor and renderer.
    m_readOnlyAttrs[col] = wxGridCellAttrPtr(editable->Clone());
    // Only the clone is made read-only; the editable attribute is left as it was.
    m_readOnlyAttrs[col]->SetReadOnly(true);
}

ProgramGridTable::~ProgramGridTable() = default;

int ProgramGridTable::GetNumberRows()
{
    return NUM_ROWS;
}

int ProgramGridTable::GetNumberCols()
{
    return NUM_COLS;
}

// Every cell has text to show, an empty loop's included.
bool ProgramGridTable::IsEmptyCell(int, int)
{
    return false;
}

// Row r is loop r of the program, so row A is loop 0.
CSampleInfo& ProgramGridTable::Loop(int row)
{
    return GetSampleFile(row).m_cInfo;
}

wxString ProgramGridTable::GetValue(int row, int col)
{
    const CSampleInfo& loop = Loop(row);
    switch (col) {
    case COL_LOOP_NAME:
        return VTProUtils::LoopName2String(loop.m_szLoopName);
    case COL_AUTOPLAY:
        return VTProUtils::AutoPlay2String(loop.GetAutoPlay());
    case COL_LOOP_MODE:
        return VTProUtils::LoopMode2String(loop.GetMode());
    case COL_VOLUME:
        return VTProUtils::Volume2String(loop.m_wVolume);
    case COL_SYNC:
        return VTProUtils::Sync2String(loop.m_wSync);
    case COL_BEATS:
        return VTProUtils::BeatQuarters2String(loop.m_wNumBeatQuarters);
    case COL_BPM:
        return VTProUtils::BPM2String(loop.m_wRecTempo);
    default:
        return "?";
    }
}

void ProgramGridTable::SetValue(int row, int col, const wxString& value)
{
    CSampleInfo& loop = Loop(row);
    switch (col) {
    case COL_LOOP_NAME:
        // A new name can change the column's width, so the table is marked updated, and the call
        // returns without a refresh.
        VTProUtils::String2LoopName(value, loop.m_szLoopName);
        m_updated = true;
        return;
    case COL_AUTOPLAY:
        loop.SetAutoPlay(VTProUtils::String2AutoPlay(value));
        break;
    case COL_LOOP_MODE:
        // Unknown text maps to mode 0, and the mask keeps the mode to two bits.
        loop.SetMode(VTProUtils::String2LoopMode(value) & 3);
        break;
    case COL_SYNC:
        // Any text written here resets the sync to 0, which Sync2String shows as " 1-1 ".
        loop.m_wSync = 0;
        break;
    default:
        // The volume changes through the long-value path only.
        break;
    }
    RefreshView();
}

void ProgramGridTable::RefreshView()
{
    // A table not yet shown in a grid has nothing to redraw.
    if (wxGrid* grid = GetView())
        grid->ForceRefresh();
}

bool ProgramGridTable::CanGetValueAs(int, int col, const wxString& typeName)
{
    if (typeName == wxGRID_VALUE_STRING)
        return true;
    // Only the volume column can also be read as a number, so only its editor goes through the
    // long-value path.
    return typeName == wxGRID_VALUE_NUMBER && col == COL_VOLUME;
}

bool ProgramGridTable::CanSetValueAs(int row, int col, const wxString& typeName)
{
    return CanGetValueAs(row, col, typeName);
}

long ProgramGridTable::GetValueAsLong(int row, int col)
{
    if (col != COL_VOLUME)
        return 0;
    // The stored step is shown in dB: step 15 reads as 0 and step 12 as -3.
    return VTProUtils::Volume2Long(Loop(row).m_wVolume);
}

void ProgramGridTable::SetValueAsLong(int row, int col, long value)
{
    // Writes to any other column are ignored. Example: -3 dB is stored as step 12.
    if (col == COL_VOLUME)
        Loop(row).m_wVolume = static_cast<uint16_t>(VTProUtils::Long2Volume(value));
}

wxString ProgramGridTable::GetRowLabelValue(int row)
{
    if (row < 0 || row >= NUM_ROWS)
        return wxString();
    return ROW_LABELS[row];
}

wxString ProgramGridTable::GetColLabelValue(int col)
{
    if (col < 0 || col >= NUM_COLS)
        return wxString();
    return COL_LABELS[col];
}

wxGridCellAttr* ProgramGridTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind)
{
    // Cells outside the table are left to the base class.
    if (row < 0 || row >= NUM_ROWS || col < 0 || col >= NUM_COLS)
        return wxGridTableBase::GetAttr(row, col, kind);
    // An empty loop has nothing to edit; the read-only columns stay read-only.
    const bool editable = Loop(row).m_ucEmpty == 0;
    wxGridCellAttr* attr = (editable ? m_editableAttrs[col] : m_readOnlyAttrs[col]).get();
    // The grid releases the attribute when it is done with it, so a reference is added; otherwise
    // that release would destroy the shared attribute.
    attr->IncRef();
    return attr;
}

void ProgramGridTable::SetView(wxGrid* grid)
{
    // This runs before the base call, so GetView still returns the old grid whose editor controls
    // are removed.
    if (grid != GetView())
        DestroyEditorControls();
    wxGridTableBase::SetView(grid);
}

void ProgramGridTable::DestroyEditorControls()
{
    for (int col = 0; col < NUM_COLS; ++col) {
        const wxGridCellAttrPtr& attr = m_editableAttrs[col];
        if (!attr || !attr->HasEditor())
            continue;
        // A column's editor is the same for every row, so row 0 stands for the whole column.
        const wxGridCellEditorPtr editor = attr->GetEditorPtr(GetView(), 0, col);
        if (editor && editor->IsCreated())
            editor->Destroy();
    }
}

void ProgramGridTable::ClearWAVPaths()
{
    for (wxString& path : m_wavPaths)
        path.clear();
}

void ProgramGridTable::AdoptOwnProgram()
{
    // Frees the block held so far and takes loop 0's pointer as the new one.
    m_allocator.Init(*this);
}

void ProgramGridTable::SetProgram(CProgramFile* program)
{
    if (program) {
        // After the copy, the allocator frees the table's previous block and adopts the block the
        // copied program points to.
        CProgramFile::operator=(*program);
        AdoptOwnProgram();
    } else {
        CProgramFile::operator=(EmptyProgramFile(-1));
        AdoptOwnProgram();
        // Nothing was handed over, so a fresh block is laid out for the empty program.
        m_allocator.Alloc(false, false);
    }
    // The stored WAV paths belonged to the program that was replaced.
    ClearWAVPaths();
    m_updated = true;
}

void ProgramGridTable::Init()
{
    ClearWAVPaths();
    CProgramFile::Init(m_nLoopGroup, m_stCustomGroup);
    m_allocator.Alloc(false, false);
    m_updated = true;
}

void ProgramGridTable::SetCustomBeatQuarters(const int* quarters)
{
    // Copied first: the caller may hand over the table's own lengths, which
    // the reset below replaces.
    int lengths[NUM_LOOPS];
    std::copy(quarters, quarters + NUM_LOOPS, lengths);
    // The number is saved because the reset below sets it to -1.
    const int number = m_nProgramNumber;
    CProgramFile::operator=(EmptyProgramFile(-1));
    AdoptOwnProgram();
    SetProgramNumber(number);
    // The new lengths are written after the reset, and the group is applied again so the loops
    // follow them.
    std::copy(lengths, lengths + NUM_LOOPS, m_stCustomGroup.lengths);
    CProgramFile::SetLoopGroup(m_nLoopGroup, m_stCustomGroup);
    Init();
}

void ProgramGridTable::SetLoopGroup(int group)
{
    // The composer numbers groups from 1 and the program from 0. Example: group 1 (custom) is
    // stored as 0.
    CProgramFile::SetLoopGroup(group - 1, m_stCustomGroup);
    Init();
}

void ProgramGridTable::SetLoopEmpty(int loop)
{
    m_wavPaths[loop].clear();
    EraseSample(loop);
    CProgramFile::SetLoopGroup(m_nLoopGroup, m_stCustomGroup);
    CSampleInfo& info = Loop(loop);
    // The record is given back its program number and loop index, which its temporary-cache key is
    // built from.
    info.m_wProgram = static_cast<uint16_t>(m_nProgramNumber);
    info.m_wID = static_cast<uint16_t>(loop);
}

const int* ProgramGridTable::GetBeatQuarters() const
{
    // Internal group 1 is the composer's group 2 and 2 is group 3; 0 and any other value use the
    // custom lengths.
    switch (m_nLoopGroup) {
    case 1:
        return FIXED_GROUP2_BEAT_QUARTERS;
    case 2:
        return FIXED_GROUP3_BEAT_QUARTERS;
    default:
        return m_stCustomGroup.lengths;
    }
}

const int* ProgramGridTable::GetCustomBeatQuarters() const
{
    return m_stCustomGroup.lengths;
}

void ProgramGridTable::SetWAVPath(int loop, const wxString& path)
{
    m_wavPaths[loop] = path;
}

const wxString& ProgramGridTable::GetWAVPath(int loop) const
{
    return m_wavPaths[loop];
}

bool ProgramGridTable::IsUpdated(bool value)
{
    // Example: after an edit, IsUpdated(false) returns true once and false after that.
    const bool was = m_updated;
    m_updated = value;
    return was;
}
