// Drags out of the three trees, started the way the tree starts them (a
// begin-drag event for a real item, through the tree's handler chain),
// against a seeded emulated unit, a PC playlist in the private home and WAV
// files made by sox. A recording runner stands in for the platform's drag
// and can hand the path to a real drop target of the program.
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/statbmp.h>
#include <wx/treectrl.h>

#include "DragSourcesFixture.h"

namespace {

TEST_F(DragSourcesTest, TheFlashPlaylistDragsTheMarkerProgramFilesAndCachedLoops)
{
    GUIController& c = Controller();
    wxTreeCtrl* tree = c.m_proBrowser;
    const wxString cacheDir = TempPath::GetTempPathDir();
    ASSERT_FALSE(cacheDir.empty());

    // The unit's playlist travels as the absolute marker path, never as the
    // bare link that the platform's file list would lose.
    std::vector<Drag> drags = BeginDrag(tree, ProTreeUtils(tree).Init(ProTreeUtils::UNIT_PLAYLIST).GetId());
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].path, UnitDragMarker::GetPath());
    EXPECT_TRUE(wxFileName(drags[0].path).IsAbsolute());
    EXPECT_EQ(drags[0].source, tree);

    // Not cached yet: the program's drag starts with a path that does not
    // exist; its loop is not dragged at all.
    drags = BeginDrag(tree, ProTreeUtils(tree).Init(4).GetId());
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].path, wxFileName(cacheDir, "P-05.vtp").GetFullPath());
    EXPECT_FALSE(drags[0].existed);
    EXPECT_EQ(tree->GetSelection(), ProTreeUtils(tree).Init(4).GetId());
    EXPECT_TRUE(BeginDrag(tree, ProTreeUtils(tree).Init(4, 0).GetId()).empty());
    EXPECT_EQ(c.m_loopMask, 0);

    ASSERT_TRUE(LoadUnitProgram(4));
    ProTreeUtils program(tree);
    program.Init(4);
    const wxString cachedProgram = c.GetTempPathW(program.GetProgramFile()).GetXMLPath();
    ASSERT_TRUE(wxFileExists(cachedProgram));

    // A link left where the copy goes is replaced, not written through.
    ScratchFolder outside;
    const wxString copy = wxFileName(cacheDir, "P-05.vtp").GetFullPath();
    unlink(copy.fn_str());
    ASSERT_EQ(symlink(outside.Path("victim.vtp").fn_str(), copy.fn_str()), 0);
    drags = BeginDrag(tree, program.GetId());
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].path, copy);
    EXPECT_TRUE(drags[0].existed);
    EXPECT_FALSE(IsLink(copy));
    EXPECT_FALSE(wxFileExists(outside.Path("victim.vtp")));
    EXPECT_EQ(Contents(copy), Contents(cachedProgram));

    // Cached loops travel as copies named after the loop, inside the cache
    // folder whatever the name holds.
    const struct {
        int loop;
        const char* file;
    } loops[] = {{0, "Kick 120.wav"}, {1, "_._x.wav"}};
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.file);
        ProTreeUtils item(tree);
        item.Init(4, loop.loop);
        drags = BeginDrag(tree, item.GetId());
        ASSERT_EQ(drags.size(), 1u);
        EXPECT_EQ(drags[0].path, wxFileName(cacheDir, loop.file).GetFullPath());
        EXPECT_EQ(Contents(drags[0].path), Contents(c.GetTempPathW(item.GetSampleInfo(), "Vortel Pro").GetWAVPath()));
        EXPECT_EQ(c.m_loopMask, 0);
    }
    EXPECT_FALSE(wxFileExists(wxFileName(cacheDir).GetPath() + "/x.wav"));
    MainWindow::Screenshot(m_window->Frame(), "drag_from_flash_playlist");
}

TEST_F(DragSourcesTest, TheFileBrowserDragsWAVFilesOnly)
{
    GUIController& c = Controller();
    wxTreeCtrl* tree = c.m_pcBrowser->GetTreeCtrl();
    const ScratchFolder& folder = m_files;
    folder.MakeDir("Sub");
    const int quartersA = c.m_gridTable->GetBeatQuarters()[0];
    const wxString groove = MakeWAV(folder.Path("Groove.wav"), quartersA / 4.0 * 0.5);
    wxFFile(folder.Path("Fake.wav"), "w").Write("not a WAV file");

    const struct {
        wxString path;
        bool dragged;
    } cases[] = {{folder.Path("Sub"), false}, {folder.Path("Fake.wav"), false}, {groove, true}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.path);
        const wxTreeItemId id = BrowserItem(item.path);
        c.m_pcBrowser->SetPath(folder.Path());
        const std::vector<Drag> drags = BeginDrag(tree, id);
        EXPECT_EQ(c.m_loopMask, 0);
        if (!item.dragged) {
            EXPECT_TRUE(drags.empty());
            continue;
        }
        ASSERT_EQ(drags.size(), 1u);
        EXPECT_EQ(drags[0].path, groove);
        EXPECT_EQ(drags[0].source, tree);
        // The loops the file fits are marked during the drag only.
        EXPECT_NE(drags[0].loopMask & 1, 0);
        EXPECT_EQ(c.m_pcBrowser->GetPath(), groove);
    }
}

TEST_F(DragSourcesTest, TheArrangerDragsFoldersProgramFilesAndLoopFiles)
{
    GUIController& c = Controller();
    wxTreeCtrl* tree = c.m_pcArranger;
    const wxString loopDir = m_link + "/P-03";
    ASSERT_FALSE(wxDirExists(loopDir));

    std::vector<Drag> drags = BeginDrag(tree, ProTreeUtils(tree).Init(m_link).GetId());
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].path, m_link);
    drags = BeginDrag(tree, ProTreeUtils(tree).Init(m_link, 2).GetId());
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].path, m_link + "/P-03.vtp");
    EXPECT_EQ(drags[0].source, tree);

    // A loop becomes a WAV file named after it in the program's loop folder,
    // made from the program file when the cache does not hold it; no loop
    // name leads out of that folder.
    const struct {
        int loop;
        const char* file;
    } loops[] = {{0, "Kick.wav"}, {1, "_._x.wav"}};
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.file);
        ProTreeUtils item(tree);
        item.Init(m_link, 2, loop.loop);
        item.Select();
        TempPath& cached = c.GetTempPathW(item.GetSampleInfo(), m_link);
        unlink(cached.GetWAVPath().fn_str());
        drags = BeginDrag(tree, item.GetId());
        ASSERT_EQ(drags.size(), 1u);
        EXPECT_EQ(drags[0].path, loopDir + "/" + loop.file);
        EXPECT_TRUE(drags[0].existed);
        ASSERT_TRUE(cached.WAVFileExists());
        EXPECT_EQ(Contents(drags[0].path), Contents(cached.GetWAVPath()));
        EXPECT_EQ(c.m_loopMask, 0);
    }
    EXPECT_FALSE(wxFileExists(m_link + "/x.wav"));
    EXPECT_FALSE(wxFileExists(ProTreeUtils::PlaylistRoot().GetPath() + "/x.wav"));

    // A program file that cannot be read any more: the file library says
    // why and nothing is dragged.
    wxFFile(m_link + "/P-08.vtp", "w").Write("<plist>broken");
    CProgramFile probe;
    ASSERT_FALSE(ZantWAVLoadProgramXML(wxString(m_link + "/P-08.vtp").fn_str(), probe));
    const wxString why = ZantWAVGetLastError();
    ASSERT_FALSE(why.empty());
    EXPECT_TRUE(BeginDrag(tree, ProTreeUtils(tree).Init(m_link, 7, 0).GetId()).empty());
    EXPECT_EQ(m_window->Status(2), why);
    EXPECT_FALSE(wxDirExists(m_link + "/P-08"));
    EXPECT_EQ(c.m_loopMask, 0);
}

// The whole way of a loop from the user's disk into the composer: dragged
// out of the file browser and dropped on loop pad C.
TEST_F(DragSourcesTest, AWAVDraggedFromTheBrowserOntoPadCBecomesLoopC)
{
    GUIController& c = Controller();
    ASSERT_TRUE(LoadUnitProgram(1));
    ProgramGridTable& table = *c.m_gridTable;
    const ScratchFolder& folder = m_files;
    const int quartersC = table.GetSampleFile(2).m_cInfo.m_wNumBeatQuarters;
    const wxString wav = MakeWAV(folder.Path("Night Groove.wav"), quartersC / 4.0 * 0.5);

    wxStaticBitmap* pad = c.m_LoopPad[2];
    const wxSize size = pad->GetClientSize();
    m_runner->DropOn(pad, wxPoint(size.x / 2, size.y / 2));
    const std::vector<Drag> drags = BeginDrag(c.m_pcBrowser->GetTreeCtrl(), BrowserItem(wav));
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_TRUE(m_runner->m_dropped);
    EXPECT_NE(drags[0].loopMask & (1 << 2), 0);
    EXPECT_EQ(c.m_loopMask, 0);

    EXPECT_EQ(table.GetValue(2, ProgramGridTable::COL_LOOP_NAME), "Night Groove");
    EXPECT_EQ(table.GetWAVPath(2), wav);
    EXPECT_FALSE(table.m_bLoopEmpty[2]);
    MainWindow::Screenshot(m_window->Frame(), "drag_browser_to_pad");
}

}  // namespace
