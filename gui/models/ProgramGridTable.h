#pragma once

#include <wx/grid.h>
#include <wx/string.h>

#include "CProgramFile.h"
#include "CSampleMemoryAllocator.h"
#include "ComposerConstants.h"

// The composer grid's table and, at once, the program being edited: every
// edit in the grid lands straight in one of the six loop records. The table
// owns the program's sample block through its allocator and remembers the
// WAV file each loop came from.
class ProgramGridTable : public wxGridTableBase, public CProgramFile {
public:
    enum { NUM_ROWS = 6, NUM_COLS = 7 };
    enum Column {
        COL_LOOP_NAME,
        COL_AUTOPLAY,
        COL_LOOP_MODE,
        COL_VOLUME,
        COL_SYNC,
        COL_BEATS,
        COL_BPM,
    };

    ProgramGridTable();
    ~ProgramGridTable() override;

    int GetNumberRows() override;
    int GetNumberCols() override;
    bool IsEmptyCell(int row, int col) override;
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    bool CanGetValueAs(int row, int col, const wxString& typeName) override;
    bool CanSetValueAs(int row, int col, const wxString& typeName) override;
    long GetValueAsLong(int row, int col) override;
    void SetValueAsLong(int row, int col, long value) override;
    wxString GetRowLabelValue(int row) override;
    wxString GetColLabelValue(int col) override;
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;
    // The column editors put their controls into the grid; leaving a grid
    // (its destruction included) takes them out again, so the table can
    // outlive the grid it was shown in.
    void SetView(wxGrid* grid) override;

    // Puts a program into the composer and takes over its sample block; null
    // stands for no program (an empty one numbered -1 with a fresh block).
    void SetProgram(CProgramFile* program);
    // Re-initialises every loop for the loop group and lays out a new block.
    void Init();
    // New custom lengths; the program keeps its number and is emptied.
    void SetCustomBeatQuarters(const int* quarters);
    // Group 1 (custom), 2 or 3 as the composer numbers them; empties the loops.
    void SetLoopGroup(int group);
    void SetLoopEmpty(int loop);

    const int* GetBeatQuarters() const;
    const int* GetCustomBeatQuarters() const;

    void SetWAVPath(int loop, const wxString& path);
    const wxString& GetWAVPath(int loop) const;

    // Returns whether the columns need re-sizing and stores the new value.
    bool IsUpdated(bool value);

private:
    CSampleInfo& Loop(int row);
    void ClearWAVPaths();
    void AdoptOwnProgram();
    void RefreshView();
    void DestroyEditorControls();
    void SetColumnAttrs(int col, wxGridCellAttr* editable);

    CSampleMemoryAllocator m_allocator;
    // Per column the attribute of an editable cell and that of a read-only
    // one: the grid may hold the attribute of one cell while it asks for
    // another's, so neither is ever changed after it is made.
    wxGridCellAttrPtr m_editableAttrs[NUM_COLS];
    wxGridCellAttrPtr m_readOnlyAttrs[NUM_COLS];
    wxString m_wavPaths[NUM_ROWS];
    bool m_updated = true;

    wxDECLARE_NO_COPY_CLASS(ProgramGridTable);
    wxDECLARE_CLASS(ProgramGridTable);
};
