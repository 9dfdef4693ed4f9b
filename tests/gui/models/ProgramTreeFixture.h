#pragma once

#include <wx/ffile.h>

// Shared set-up of the program tree tests: a real tree control in a frame,
// programs with named loops, and program files on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include "CSampleMemoryAllocator.h"
#include "EmptyProgramFile.h"
#include "ProTreeUtils.h"
#include "ScratchFolder.h"
#include "ZantWAV.h"

// The tree tests' scratch folder.
using ScratchDir = ScratchFolder;

// Loop index and name of a loop that holds samples.
using LoopNames = std::vector<std::pair<int, std::string>>;

// A program numbered number whose listed loops are not empty.
inline CProgramFile MakeProgram(int number, const LoopNames& loops)
{
    EmptyProgramFile program(number);
    for (const auto& [n, name] : loops) {
        CSampleInfo& info = program.GetSampleFile(n).m_cInfo;
        info.m_ucEmpty = 0;
        info.m_wID = static_cast<uint16_t>(n);
        info.m_wProgram = static_cast<uint16_t>(number);
        std::memset(info.m_szLoopName, 0, sizeof info.m_szLoopName);
        std::memcpy(info.m_szLoopName, name.data(), std::min(name.size(), sizeof info.m_szLoopName - 1));
        program.m_bLoopEmpty[n] = false;
        program.m_bProgramEmpty = false;
    }
    return program;
}

// Writes the program as a program file whose loops hold a few frames.
inline void WriteProgramFile(const wxString& path, int number, const LoopNames& loops, uint32_t frames = 8)
{
    CProgramFile program = MakeProgram(number, loops);
    CSampleMemoryAllocator allocator(program);
    ASSERT_TRUE(allocator.Alloc(false, true));
    for (const auto& loop : loops) {
        CSampleFile& file = program.GetSampleFile(loop.first);
        file.m_cInfo.m_dwSampleLength = frames;
        std::memset(file.m_pSampleData, 0, size_t(frames) * 4);
    }
    const bool saved = ZantWAVSaveProgramXML(program, path.fn_str());
    CSampleMemoryAllocator::FreeSampleData(program);
    ASSERT_TRUE(saved) << ZantWAVGetLastError();
}

// A program file holding a number the library refuses to write: written
// with a good number, then changed in the text.
inline void WriteProgramFileNumbered(const wxString& path, int number, const LoopNames& loops)
{
    WriteProgramFile(path, 0, loops);
    wxFFile in(path, "rb");
    wxString text;
    ASSERT_TRUE(in.ReadAll(&text, wxConvUTF8));
    in.Close();
    const wxString key = "<key>ProgramNumber</key>";
    const int at = text.Find(key);
    ASSERT_NE(at, wxNOT_FOUND);
    const wxString from = "<integer>0</integer>";
    const size_t value = text.find(from, size_t(at));
    ASSERT_NE(value, wxString::npos);
    text.replace(value, from.length(), wxString::Format("<integer>%d</integer>", number));
    wxFFile out(path, "wb");
    ASSERT_TRUE(out.Write(text, wxConvUTF8));
}

// A frame with one tree control styled as the browser panes style theirs
// (the root hidden, the playlists at the top).
class TreeWindow {
public:
    TreeWindow()
        : m_frame(new wxFrame(nullptr, wxID_ANY, "trees")),
          tree(new wxTreeCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxSize(300, 400),
                              wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT))
    {
    }
    ~TreeWindow() { delete m_frame; }
    TreeWindow(const TreeWindow&) = delete;
    TreeWindow& operator=(const TreeWindow&) = delete;

    // The labels of the item's children, in tree order.
    std::vector<std::string> Labels(const wxTreeItemId& parent) const
    {
        std::vector<std::string> labels;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
             child = tree->GetNextSibling(child))
            labels.emplace_back(tree->GetItemText(child).utf8_str());
        return labels;
    }
    wxTreeItemId Child(const wxTreeItemId& parent, size_t index) const
    {
        wxTreeItemIdValue cookie;
        wxTreeItemId child = tree->GetFirstChild(parent, cookie);
        for (size_t i = 0; i < index && child.IsOk(); ++i)
            child = tree->GetNextSibling(child);
        return child;
    }
    std::string Text(const wxTreeItemId& item) const { return std::string(tree->GetItemText(item).utf8_str()); }

private:
    wxFrame* m_frame;

public:
    wxTreeCtrl* tree;
};

// The unit's tree with the given programs, built as the program list
// handler builds it.
inline void BuildUnitTree(wxTreeCtrl* tree, const std::vector<CProgramFile>& programs, TempPathHash* cache = nullptr)
{
    struct Slots {
        CProgramFile program[99];
    };
    auto slots = std::make_unique<Slots>();
    for (int n = 0; n < 99; ++n)
        slots->program[n] = EmptyProgramFile(n);
    for (const CProgramFile& program : programs)
        slots->program[program.m_nProgramNumber] = program;
    ProTreeUtils(tree).UpdateTree(slots->program, cache);
}
