/*
 * Tests the marker path used when a unit's playlist is dragged: where the path lives, that it
 * passes unchanged through the toolkit's file-list drag format, which spellings IsMarker accepts,
 * and how ToLink maps each spelling. ThroughFileList serialises one path with wxFileDataObject and
 * parses it back, so no real drag between windows is needed. The last test builds a real frame and
 * tree, fills the tree from a scratch folder and calls the drop target directly. It then checks,
 * through a DropRecorder, what the handler received.
 */
#include "UnitDragMarker.h"

#include <gtest/gtest.h>
#include <wx/dataobj.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <vector>

#include "DropRecorder.h"
#include "EventPump.h"
#include "GUIIds.h"
#include "PlaylistDropTarget.h"
#include "ProTreeUtils.h"
#include "ScratchFolder.h"
#include "TempPath.h"
#include "TestFrame.h"

namespace {

// The paths a file list carries after going through the toolkit's
// file-list format, as between a drag source and a drop target.
wxArrayString ThroughFileList(const wxString& path)
{
    wxFileDataObject sent;
    sent.AddFile(path);
    // The buffer is one byte longer than the reported size, but SetData below is handed exactly
    // GetDataSize bytes, so the extra byte never reaches the receiving object.
    std::vector<char> data(sent.GetDataSize() + 1);
    EXPECT_TRUE(sent.GetDataHere(data.data()));
    wxFileDataObject received;
    received.SetData(sent.GetDataSize(), data.data());
    return received.GetFilenames();
}

TEST(UnitDragMarker, IsAnAbsolutePathInThisRunsCacheThatIsNoFile)
{
    const wxFileName marker(UnitDragMarker::GetPath());
    EXPECT_TRUE(marker.IsAbsolute());
    EXPECT_EQ(marker.GetPath(), TempPath::GetTempPathDir());
    EXPECT_EQ(marker.GetFullName(), "Vortel Pro");
    // The marker path must name nothing on disk, so the test fails if an entry with that name sits
    // in the cache folder.
    EXPECT_FALSE(marker.Exists());
}

TEST(UnitDragMarker, SurvivesTheFileListFormat)
{
    const wxArrayString received = ThroughFileList(UnitDragMarker::GetPath());
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], UnitDragMarker::GetPath());
    EXPECT_TRUE(UnitDragMarker::IsMarker(received[0]));
}

TEST(UnitDragMarker, TellsTheMarkerFromOtherPaths)
{
    const wxString dir = TempPath::GetTempPathDir();
    // The bare name and spellings whose . or .. segments resolve into the cache folder all count
    // as the marker. The match is case-sensitive. The same name in another folder, a file inside a
    // folder of that name, and the empty string do not count.
    const struct {
        wxString path;
        bool marker;
    } cases[] = {
        {UnitDragMarker::GetPath(), true},
        {"Vortel Pro", true},
        {dir + "/./Vortel Pro", true},
        {dir + "/sub/../Vortel Pro", true},
        {dir + "/P-05.vtp", false},
        {dir + "/Vortel Pro/P-01.vtp", false},
        {"/tmp/Vortel Pro", false},
        {"music/Vortel Pro", false},
        {"vortel pro", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.utf8_str().data());
        EXPECT_EQ(UnitDragMarker::IsMarker(c.path), c.marker);
        // ToLink turns every marker spelling into the bare marker name and returns every other
        // path as given. For example, dir + "/sub/../" plus the name becomes the bare name, while
        // the "music/" form comes back unchanged.
        EXPECT_EQ(UnitDragMarker::ToLink(c.path), c.marker ? wxString("Vortel Pro") : c.path);
    }
}

// The backup drop: the unit's playlist dragged onto an arranger playlist
// reaches the handler as the playlist link.
TEST(UnitDragMarker, ADroppedMarkerReachesTheHandlerAsTheUnitsLink)
{
    ScratchFolder root;
    root.MakeDir("Backup");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Backup drop", wxDefaultPosition, wxSize(300, 300));
    auto* arranger = new wxTreeCtrl(frame, ID_PCARRANGER, wxDefaultPosition, wxSize(270, 250),
                                    wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT);
    frame->Show();
    DropRecorder recorder;
    auto* target = new PlaylistDropTarget(&recorder, arranger);
    arranger->SetDropTarget(target);
    // The scratch root with its Backup folder is loaded first, so that InitFirstProgramOrPlaylist
    // has an item to find and the drop has a label to land on.
    ProTreeUtils(arranger).UpdateTree(wxFileName::DirName(root.Path()));
    const wxTreeItemId playlist = ProTreeUtils(arranger).InitFirstProgramOrPlaylist().GetId();
    ASSERT_TRUE(playlist.IsOk());
    const wxPoint at = LabelCentre(arranger, playlist);

    // OnDropFiles is called directly at the centre of the playlist's label, with the marker as the
    // file list would deliver it. The recorder is read only after pending events have run.
    EXPECT_TRUE(target->OnDropFiles(at.x, at.y, ThroughFileList(UnitDragMarker::GetPath())));
    EventPump::RunPending();
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Tree(0).GetItem(), playlist);
    EXPECT_EQ(recorder.Tree(0).GetString(), "Vortel Pro");
    // Destroy defers deletion to the event loop, so the pump runs once more to let the frame go
    // before the next test.
    frame->Destroy();
    EventPump::RunPending();
}

}  // namespace
