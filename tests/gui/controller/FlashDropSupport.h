#pragma once

// Shared by the tests of drops on the flash playlist: programs written as
// playlist files, drops at the places of real tree items, and the unit's
// flash read back from the emulated unit's folder.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/dnd.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/treectrl.h>

#include "CProgramFile.h"
#include "CSampleMemoryAllocator.h"
#include "DnDHandler.h"
#include "EventPump.h"
#include "GUIController.h"
#include "MainWindow.h"
#include "ProTreeUtils.h"
#include "ScopedEmulatedUnit.h"
#include "USBHandler.h"
#include "UnitFlash.h"
#include "UnitLoopRecord.h"
#include "UnitSeeder.h"
#include "ZantUSB.h"
#include "ZantWAV.h"

namespace flashdrops {

inline void Seed()
{
    std::ostringstream out;
    UnitSeeder seeder;
    ASSERT_EQ(seeder.Run(out), UnitSeeder::Result::Seeded) << seeder.error();
    ZantUSBCleanUp();
}

// The window up and every start-up read done; the unit may be empty.
inline bool Started(MainWindow& window)
{
    GUIController& c = window.Controller();
    return window.WaitForStandby() &&
           window.WaitFor([&] { return c.FlashTreeHasRoot() && c.m_unitVersion >= 0; }, "the unit found") &&
           window.WaitForJobs();
}

// Custom lengths at the group's limit of 168 beat quarters, each loop's
// buffer filled to its end with samples drawn from seed: as much sound as a
// program can hold.
inline const stCustomGroup FULL_CUSTOM = {{64, 32, 32, 16, 16, 8}};
// The shortest loops, where the amount of sound does not matter.
inline const stCustomGroup SHORT_CUSTOM = {{1, 1, 1, 2, 1, 1}};

inline void WriteProgram(const wxString& path, int number, unsigned seed, const stCustomGroup& lengths = FULL_CUSTOM)
{
    CProgramFile program;
    program.Init(0, lengths);
    program.SetLoopGroup(0, lengths);
    program.SetProgramNumber(number);
    CSampleMemoryAllocator allocator(program);
    ASSERT_TRUE(allocator.Alloc(false, true));
    std::mt19937 random(seed);
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        CSampleFile& loop = program.GetSampleFile(n);
        CSampleInfo& info = loop.m_cInfo;
        info.m_ucEmpty = 0;
        info.m_dwSampleLength = info.m_dwBufferLength;
        info.m_wRecTempo = 1200;
        info.m_wVolume = static_cast<uint16_t>(20 + n);
        std::snprintf(info.m_szLoopName, sizeof info.m_szLoopName, "Loop %c %u", 'A' + n, seed);
        loop.m_nLengthRemaining = static_cast<int32_t>(2 * info.m_dwSampleLength);
        for (uint32_t i = 0; i < info.m_dwSampleLength * 2; ++i) {
            loop.m_pSampleData[i] = static_cast<short>(random());
        }
        program.m_bLoopEmpty[n] = false;
    }
    program.m_bProgramEmpty = false;
    EXPECT_TRUE(ZantWAVSaveProgramXML(program, path.fn_str())) << ZantWAVGetLastError();
    CSampleMemoryAllocator::FreeSampleData(program);
}

// A playlist folder in the playlist root with programs of the given
// numbers, and the arranger filled again to list it.
inline wxString MakePlaylist(GUIController& c, const wxString& name, const std::vector<int>& numbers,
                             const stCustomGroup& lengths = FULL_CUSTOM)
{
    const wxString folder = c.m_playlistRoot.GetPath() + wxFILE_SEP_PATH + name;
    EXPECT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    for (int number : numbers) {
        WriteProgram(folder + wxString::Format("/P-%02d.vtp", number + 1), number, unsigned(number * 7 + 1), lengths);
    }
    ProTreeUtils(c.m_pcArranger).UpdateTree(c.m_playlistRoot);
    return folder;
}

// Drops the path on the flash playlist at the item's place.
inline bool DropOnFlash(MainWindow& window, const wxTreeItemId& item, const wxString& path)
{
    wxTreeCtrl* tree = window.Controller().m_proBrowser;
    return window.Drop(tree, MainWindow::ItemCentre(tree, item), path);
}

inline wxTreeItemId FlashItem(GUIController& c, int number)
{
    return ProTreeUtils(c.m_proBrowser).Init(number).GetId();
}

// The unit's playlist, listed even when the unit holds no program.
inline wxTreeItemId UnitPlaylistItem(GUIController& c)
{
    return ProTreeUtils(c.m_proBrowser).Init(wxString(ProTreeUtils::UNIT_PLAYLIST)).GetId();
}

inline UnitFlash ReadFlash(const ScopedEmulatedUnit& unit)
{
    UnitFlash flash;
    EXPECT_TRUE(flash.load(unit.FlashFolder()));
    return flash;
}

// Every file of the emulated unit's folder, by name, as bytes.
inline std::map<wxString, std::string> FolderBytes(const std::string& folder)
{
    std::map<wxString, std::string> files;
    wxArrayString names;
    wxDir::GetAllFiles(wxString(folder), &names);
    for (const wxString& name : names) {
        std::ifstream in(name.ToStdString(), std::ios::binary);
        files[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The unit's program is, record for record and byte for byte, the program
// the file holds.
inline void ExpectUnitHolds(const UnitFlash& flash, const wxString& file)
{
    SCOPED_TRACE(file.ToStdString());
    CProgramFile program;
    ASSERT_TRUE(ZantWAVLoadProgramXML(file.fn_str(), program)) << ZantWAVGetLastError();
    const int p = program.m_nProgramNumber;
    for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
        std::vector<unsigned char> record(512);
        unsigned char* end = record.data();
        record.resize(size_t(program.SerialiseSample(n, end)));
        const UnitFlash::Loop& kept = flash.loop(p, n);
        EXPECT_EQ(kept.record, std::vector<uint8_t>(record.begin(), record.end())) << "record of loop " << n;
        const CSampleFile& loop = program.GetSampleFile(n);
        const size_t bytes = size_t(loop.m_cInfo.m_dwSampleLength) * 4;
        ASSERT_EQ(kept.samples.size(), bytes) << "loop " << n;
        EXPECT_EQ(std::memcmp(kept.samples.data(), loop.m_pSampleData, bytes), 0) << "samples of loop " << n;
    }
    CSampleMemoryAllocator::FreeSampleData(program);
}

inline bool UnitProgramEmpty(const UnitFlash& flash, int p)
{
    for (int n = 0; n < UnitFlash::LOOPS; ++n) {
        if (!flash.loop(p, n).samples.empty() || flash.loop(p, n).record != UnitLoopRecord::empty(p, n)) {
            return false;
        }
    }
    return true;
}

}  // namespace flashdrops
