// The tree cursor over real tree controls: positioning, queries, paths,
// labels, selection and expansion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ProgramTreeFixture.h"

namespace {

// Fixture with two ready-made trees: the unit's, built from programs, and an arranger made with
// AddPlaylist and AddProgram under the scratch folder. Both builders clear the selection, so
// selection tests start from none.
class ProTreeCursor : public ::testing::Test {
protected:
    // The unit's tree: P-03 (A, B), P-06 (A, B, E), P-10 (D).
    void BuildUnit()
    {
        BuildUnitTree(window.tree, {MakeProgram(2, {{0, "Kick"}, {1, "Snare"}}),
                                    MakeProgram(5, {{0, "Drums"}, {1, "Bass"}, {4, "Lead"}}),
                                    MakeProgram(9, {{3, "Pad"}})});
        window.tree->Unselect();
    }
    // An arranger: playlist One with P-01 and P-02, playlist Live.Set with
    // P-04 holding loop B "Bass".
    void BuildArranger()
    {
        ProTreeUtils cursor(window.tree);
        // AddPlaylist returns the new item, and Init moves the cursor onto it so that the
        // following AddProgram calls fill that playlist.
        cursor.Init(cursor.AddPlaylist(scratch.Path(), "One"));
        CProgramFile p0 = MakeProgram(0, {{0, "A0"}});
        CProgramFile p1 = MakeProgram(1, {{2, "C1"}});
        cursor.AddProgram(p0, nullptr);
        cursor.AddProgram(p1, nullptr);
        // The folder Live.Set shows as the playlist Live, the label dropping the part after the
        // dot.
        cursor.Init(cursor.AddPlaylist(scratch.Path(), "Live.Set"));
        CProgramFile p3 = MakeProgram(3, {{1, "Bass"}});
        cursor.AddProgram(p3, nullptr);
        window.tree->Unselect();
    }
    wxTreeItemId Root() const { return window.tree->GetRootItem(); }
    std::string SelectedText() const
    {
        const wxTreeItemId selected = window.tree->GetSelection();
        return selected.IsOk() ? window.Text(selected) : "(none)";
    }

    ScratchDir scratch;
    TreeWindow window;
};

TEST_F(ProTreeCursor, KindsNumbersAndCountsOfEveryItem)
{
    BuildArranger();
    const wxTreeItemId one = window.Child(Root(), 0);
    const wxTreeItemId p1 = window.Child(one, 1);
    const wxTreeItemId live = window.Child(Root(), 1);
    const wxTreeItemId bass = window.Child(window.Child(live, 0), 0);
    enum Kind { NONE, PLAYLIST, PROGRAM, LOOP };
    struct Case {
        const char* what;
        wxTreeItemId item;
        bool ok;
        Kind kind;
        int program;
        // These are -1 where the item has no program or no loop.
        int loop;
        const char* playlist;
        // This is the number of programs in the item's playlist; with no playlist under the item,
        // it is the count over the whole tree, 2 plus 1.
        int programs;
    } cases[] = {
        {"invalid", wxTreeItemId(), false, NONE, -1, -1, "", 3},
        {"root", Root(), true, NONE, -1, -1, "", 3},
        {"playlist", one, true, PLAYLIST, -1, -1, "One", 2},
        {"program", p1, true, PROGRAM, 1, -1, "One", 2},
        {"loop", bass, true, LOOP, 3, 1, "Live", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProTreeUtils cursor(window.tree);
        // Init with an invalid id is allowed and leaves the cursor not OK, yet the counts still
        // answer for the whole tree.
        cursor.Init(c.item);
        EXPECT_EQ(cursor.IsOk(), c.ok);
        EXPECT_EQ(cursor.IsPlaylistLink(), c.kind == PLAYLIST);
        EXPECT_EQ(cursor.IsProgramFile(), c.kind == PROGRAM);
        EXPECT_EQ(cursor.IsSampleInfo(), c.kind == LOOP);
        EXPECT_EQ(cursor.GetProgramNumber(), c.program);
        EXPECT_EQ(cursor.GetSampleIndex(), c.loop);
        EXPECT_EQ(std::string(cursor.GetPlaylistName().utf8_str()), c.playlist);
        EXPECT_EQ(cursor.GetProgramCount(), c.programs);
        // The playlist count does not depend on the item.
        EXPECT_EQ(cursor.GetPlaylistCount(), 2);
        EXPECT_EQ(cursor.GetId(), c.item);
        EXPECT_EQ(cursor.GetTreeCtrl(), window.tree);
    }
    ProTreeUtils onLoop(window.tree);
    onLoop.Init(bass);
    // The loop's playlist link is the folder's full path, dot included.
    EXPECT_EQ(onLoop.GetPlaylistLink(), scratch.Path("Live.Set"));
    EXPECT_STREQ(onLoop.GetSampleInfo()->m_szLoopName, "Bass");
    EXPECT_EQ(onLoop.GetProgramFile()->m_nProgramNumber, 3);
    EXPECT_FALSE(onLoop.IsProgramEmpty());
    EXPECT_FALSE(onLoop.IsSampleEmpty());
    // The first and last programs come from the first playlist, One, as programs 0 and 1, not from
    // Live.Set, which holds the loop.
    EXPECT_EQ(onLoop.GetFirstProgramFile()->m_nProgramNumber, 0);
    EXPECT_EQ(onLoop.GetLastProgramFile()->m_nProgramNumber, 1);
    EXPECT_EQ(onLoop.GetFirstPlaylistLink(), scratch.Path("One"));

    // A cursor without a tree, or on an empty tree, answers nothing.
    TreeWindow empty;
    ProTreeUtils none(empty.tree);
    EXPECT_FALSE(none.IsOk());
    EXPECT_EQ(none.GetProgramCount(), 0);
    EXPECT_EQ(none.GetPlaylistCount(), 0);
    EXPECT_EQ(none.GetFirstProgramFile(), nullptr);
    EXPECT_EQ(none.GetLastProgramFile(), nullptr);
    EXPECT_EQ(none.GetFirstPlaylistLink(), "");
    EXPECT_FALSE(none.InitFirstProgramOrPlaylist().IsOk());
}

TEST_F(ProTreeCursor, FindsItemsByLinkProgramAndLoop)
{
    BuildUnit();
    const wxString other = scratch.Path("Other");
    // A folder playlist is added beside the unit's so that lookups by link can be told apart.
    ProTreeUtils(window.tree).AddPlaylist(scratch.Path(), "Other");
    struct Case {
        const char* what;
        // Each case runs one lookup on a fresh cursor and hands back what the lookup returned.
        ProTreeUtils& (*find)(ProTreeUtils&, const wxString&);
        const char* label;
    } cases[] = {
        {"the unit's playlist", [](ProTreeUtils& c, const wxString&) -> ProTreeUtils& { return c.Init("Vortel Pro"); },
         "Vortel Pro"},
        {"a folder playlist", [](ProTreeUtils& c, const wxString& o) -> ProTreeUtils& { return c.Init(o); }, "Other"},
        {"a link differing in case", [](ProTreeUtils& c, const wxString&) -> ProTreeUtils& { return c.Init("vortel pro"); },
         nullptr},
        {"program 5 of the unit", [](ProTreeUtils& c, const wxString&) -> ProTreeUtils& { return c.Init(5); }, "P-06"},
        {"program 5 by link", [](ProTreeUtils& c, const wxString&) -> ProTreeUtils& { return c.Init("Vortel Pro", 5); },
         "P-06"},
        {"program -1", [](ProTreeUtils& c, const wxString&) -> ProTreeUtils& { return c.Init(-1); }, nullptr},
        {"a program the unit lacks", [](ProTreeUtils& c, const wxString&) -> ProTreeUtils& { return c.Init(7); },
         nullptr},
        {"a program of another playlist", [](ProTreeUtils& c, const wxString& o) -> ProTreeUtils& { return c.Init(o, 5); },
         nullptr},
        {"loop E of program 5", [](ProTreeUtils& c, const wxString&) -> ProTreeUtils& { return c.Init(5, 4); },
         "E: Lead"},
        {"an empty loop", [](ProTreeUtils& c, const wxString&) -> ProTreeUtils& { return c.Init("Vortel Pro", 5, 2); },
         nullptr},
        {"first program", [](ProTreeUtils& c, const wxString&) -> ProTreeUtils& { return c.InitFirstProgramOrPlaylist(); },
         "P-03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProTreeUtils cursor(window.tree);
        ProTreeUtils& found = c.find(cursor, other);
        // Every Init returns a reference to the same cursor, whether it found anything or not.
        EXPECT_EQ(&found, &cursor);
        // A null label means the lookup must fail and leave the cursor not OK: links match
        // case-sensitively, -1 and absent numbers fail, and an empty loop slot has no item.
        if (c.label) {
            ASSERT_TRUE(cursor.IsOk());
            EXPECT_EQ(window.Text(cursor.GetId()), c.label);
        } else {
            EXPECT_FALSE(cursor.IsOk());
        }
    }
}

TEST_F(ProTreeCursor, PathsOfAProgramsFilesStayInsideItsFolder)
{
    BuildArranger();
    const wxString folder = scratch.Path("Live.Set");
    ProTreeUtils cursor(window.tree);
    // The cursor is placed by folder, program 3 and loop 1, which is B.
    cursor.Init(folder, 3, 1);
    // Program 3 uses the file P-04.vtp, its loops live in the folder P-04, and a loop's WAV takes
    // the loop's name.
    EXPECT_EQ(cursor.GetProgramXMLPath(), folder + "/P-04.vtp");
    EXPECT_EQ(cursor.GetProgramWAVDir(), folder + "/P-04");
    EXPECT_EQ(cursor.GetSampleWAVPath(), folder + "/P-04/Bass.wav");

    cursor.Init(folder, 3);
    EXPECT_EQ(cursor.GetProgramXMLPath(), folder + "/P-04.vtp");
    // A program has no loop, so it gets no WAV path; a playlist has no program path either.
    EXPECT_EQ(cursor.GetSampleWAVPath(), "");
    cursor.Init(folder);
    EXPECT_EQ(cursor.GetProgramXMLPath(), "");
    EXPECT_EQ(cursor.GetProgramWAVDir(), "");

    // Loop names are the user's text; as file names they never climb out.
    for (const char* name : {"../../x", "..", "/etc/passwd", "a/../../b", ""}) {
        SCOPED_TRACE(name);
        // The record is copied, cleared, given the name and written back through SetSampleInfo;
        // whatever the name, the path must stay a .wav directly inside P-04, both as built and
        // after normalising.
        CSampleInfo info = *cursor.Init(folder, 3, 1).GetSampleInfo();
        std::memset(info.m_szLoopName, 0, sizeof info.m_szLoopName);
        std::strcpy(info.m_szLoopName, name);
        cursor.SetSampleInfo(info);
        const wxFileName path(cursor.GetSampleWAVPath());
        EXPECT_EQ(path.GetPath(), folder + "/P-04");
        EXPECT_EQ(path.GetExt(), "wav");
        wxFileName normalised(path);
        normalised.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        EXPECT_EQ(normalised.GetPath(), folder + "/P-04");
    }
}

TEST_F(ProTreeCursor, TwoLoopsNamedAlikeGetFilesOfTheirOwn)
{
    ProTreeUtils cursor(window.tree);
    cursor.Init(cursor.AddPlaylist(scratch.Path(), "Live"));
    // Loops A and B share a name, and C and D differ only by a slash against an underscore.
    CProgramFile program = MakeProgram(4, {{0, "Bass"}, {1, "Bass"}, {2, "a/b"}, {3, "a_b"}});
    cursor.AddProgram(program, nullptr);
    const wxString folder = scratch.Path("Live/P-05");
    // Slashes become underscores; the first loop to use a name keeps it, and a later one adds its
    // slot letter, B for loop 1 and D for loop 3.
    const char* const expected[] = {"Bass.wav", "Bass-B.wav", "a_b.wav", "a_b-D.wav"};
    for (int loop = 0; loop < 4; ++loop)
        EXPECT_EQ(cursor.Init(scratch.Path("Live"), 4, loop).GetSampleWAVPath(), folder + "/" + expected[loop])
            << "loop " << loop;
}

TEST_F(ProTreeCursor, SelectNearestPicksTheClosestProgramOrLoop)
{
    struct Case {
        const char* what;
        std::vector<CProgramFile> programs;
        int program;
        int loop;
        const char* selected;
    } cases[] = {
        {"a lower program", {MakeProgram(2, {{0, "a"}}), MakeProgram(5, {{0, "b"}}), MakeProgram(9, {{0, "c"}})}, 7, -1, "P-06"},
        {"below the first", {MakeProgram(2, {{0, "a"}}), MakeProgram(5, {{0, "b"}}), MakeProgram(9, {{0, "c"}})}, 1, -1, "P-03"},
        {"above the last", {MakeProgram(2, {{0, "a"}}), MakeProgram(5, {{0, "b"}}), MakeProgram(9, {{0, "c"}})}, 12, -1, "P-10"},
        {"the program itself", {MakeProgram(2, {{0, "a"}}), MakeProgram(5, {{0, "b"}})}, 5, -1, "P-06"},
        {"a lower loop", {MakeProgram(5, {{0, "A"}, {1, "B"}, {4, "E"}})}, 5, 3, "B: B"},
        {"the loop itself", {MakeProgram(5, {{0, "A"}, {1, "B"}, {4, "E"}})}, 5, 4, "E: E"},
        {"below the first loop", {MakeProgram(5, {{1, "B"}, {3, "D"}})}, 5, 0, "B: B"},
        {"above the last loop", {MakeProgram(5, {{0, "A"}, {1, "B"}})}, 5, 5, "B: B"},
        {"an empty playlist", {}, 3, -1, "Vortel Pro"},
        {"no number", {MakeProgram(2, {{0, "a"}}), MakeProgram(5, {{0, "b"}})}, -1, -1, "P-03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds the unit tree, replacing the previous one.
        BuildUnitTree(window.tree, c.programs);
        window.tree->Unselect();
        // SelectNearest picks the highest program at or below the number, or the first one if all
        // lie above; with a loop index, it does the same among that program's loops. Among 2, 5
        // and 9, the number 7 gives 5 (P-06), 1 gives P-03 and 12 gives P-10. With no programs the
        // playlist is selected, and -1 selects the first program.
        ProTreeUtils(window.tree).SelectNearest(c.program, c.loop);
        EXPECT_EQ(SelectedText(), c.selected);
    }
}

TEST_F(ProTreeCursor, SelectNearestLeavesAnExistingSelection)
{
    BuildUnit();
    ProTreeUtils cursor(window.tree);
    cursor.Init(9).Select();
    ProTreeUtils(window.tree).SelectNearest(2, -1);
    // With P-10 already selected, asking for program 2 changes nothing.
    EXPECT_EQ(SelectedText(), "P-10");
    // Without a number it takes the selection's own, and changes nothing.
    ProTreeUtils(window.tree).SelectNearest(-1, -1);
    EXPECT_EQ(SelectedText(), "P-10");
}

TEST_F(ProTreeCursor, SelectsProgramsAndTheirSiblings)
{
    BuildUnit();
    const wxTreeItemId playlist = window.Child(Root(), 0);
    // p6 is the program P-06, the playlist's second child.
    const wxTreeItemId p6 = window.Child(playlist, 1);
    struct Case {
        const char* what;
        wxTreeItemId from;
        void (*act)(ProTreeUtils&);
        const char* selected;
    } cases[] = {
        {"program only, from a loop", window.Child(p6, 2), [](ProTreeUtils& c) { c.SelectProgramOnly(); }, "P-06"},
        {"program only, from a program", p6, [](ProTreeUtils& c) { c.SelectProgramOnly(); }, "P-06"},
        {"program only, from the playlist", playlist, [](ProTreeUtils& c) { c.SelectProgramOnly(); }, "(none)"},
        {"next, from a loop", window.Child(p6, 0), [](ProTreeUtils& c) { c.SelectSiblingProgram(true); }, "P-10"},
        {"previous, from a program", p6, [](ProTreeUtils& c) { c.SelectSiblingProgram(false); }, "P-03"},
        {"next, from the last", window.Child(playlist, 2), [](ProTreeUtils& c) { c.SelectSiblingProgram(true); },
         "(none)"},
        {"next, from the playlist", playlist, [](ProTreeUtils& c) { c.SelectSiblingProgram(true); }, "P-03"},
        {"next, from the root", Root(), [](ProTreeUtils& c) { c.SelectSiblingProgram(true); }, "P-03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.tree->Unselect();
        ProTreeUtils cursor(window.tree);
        cursor.Init(c.from);
        c.act(cursor);
        // SelectProgramOnly selects a loop's program or the program itself, and nothing from a
        // playlist. SelectSiblingProgram moves to the next or previous program, selects nothing
        // past the last, and picks the first program when started from the playlist or the root.
        EXPECT_EQ(SelectedText(), c.selected);
    }
}

TEST_F(ProTreeCursor, LabelEditStartsFromTheBareNameAndResets)
{
    BuildUnit();
    ProTreeUtils cursor(window.tree);
    cursor.Init(5, 1);
    // EditLabel puts the bare loop name in the item so that only the name is edited; ResetLabel
    // rebuilds the full label.
    cursor.EditLabel();
    EXPECT_EQ(window.Text(cursor.GetId()), "Bass");
    cursor.ResetLabel();
    EXPECT_EQ(window.Text(cursor.GetId()), "B: Bass");

    // A playlist keeps its label through EditLabel.
    cursor.Init("Vortel Pro").EditLabel();
    EXPECT_EQ(window.Text(cursor.GetId()), "Vortel Pro");

    // A new loop record shows at once and stays in the program's records.
    CSampleInfo renamed = *cursor.Init(5, 1).GetSampleInfo();
    std::strcpy(renamed.m_szLoopName, "Sub");
    // SetSampleInfo writes into the program's stored record and relabels the item.
    cursor.SetSampleInfo(renamed);
    EXPECT_EQ(window.Text(cursor.GetId()), "B: Sub");
    EXPECT_STREQ(cursor.Init(5).GetProgramFile()->GetSampleFile(1).m_cInfo.m_szLoopName, "Sub");

    // A label typed over drifts until it is reset.
    window.tree->SetItemText(cursor.GetId(), "typed");
    // The Init(5) above moved the cursor to the program, so this resets P-06's label after it was
    // overwritten by hand.
    cursor.ResetLabel();
    EXPECT_EQ(window.Text(cursor.GetId()), "P-06");
}

TEST_F(ProTreeCursor, ExpansionsByProgramNumber)
{
    BuildUnit();
    ProTreeUtils cursor(window.tree);
    // The vectors are indexed by program number, 99 entries for 0 to 98.
    std::vector<bool> wanted(99, false);
    wanted[5] = true;
    wanted[7] = true;  // no such program
    // SetExpansions expands each program whose entry is true and ignores numbers with no program.
    cursor.SetExpansions(wanted);

    std::vector<bool> seen(99, true);
    seen[50] = true;
    // GetExpansions writes only the entries of numbers that have a program, true where the program
    // is expanded.
    cursor.GetExpansions(seen);
    EXPECT_FALSE(seen[2]);
    EXPECT_TRUE(seen[5]);
    EXPECT_FALSE(seen[9]);
    EXPECT_TRUE(seen[50]);  // not a program: left as it was
    EXPECT_TRUE(window.tree->IsExpanded(cursor.Init(5).GetId()));

    // A vector too short for the tree's numbers is read and written only
    // where it has entries.
    std::vector<bool> shortList(3, true);
    // Entry 2 expands program 2, which then reads back as true; programs 5 and 9 lie past the
    // vector's end and are skipped both ways.
    cursor.SetExpansions(shortList);
    cursor.GetExpansions(shortList);
    EXPECT_EQ(shortList.size(), 3u);
    EXPECT_TRUE(shortList[2]);
}

TEST_F(ProTreeCursor, PlaylistsAreFoundByLabelAndListedInOrder)
{
    BuildArranger();
    ProTreeUtils cursor(window.tree);
    // PlaylistExists compares shown labels, case-sensitively, not folder names.
    EXPECT_TRUE(cursor.PlaylistExists("Live"));
    EXPECT_TRUE(cursor.PlaylistExists("One"));
    EXPECT_FALSE(cursor.PlaylistExists("Live.Set"));
    EXPECT_FALSE(cursor.PlaylistExists("one"));

    wxArrayString links, labels;
    // The stale entry checks that GetPlaylists clears its output lists before filling them in tree
    // order.
    links.Add("stale");
    cursor.GetPlaylists(links, labels);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0], scratch.Path("One"));
    EXPECT_EQ(links[1], scratch.Path("Live.Set"));
    EXPECT_EQ(labels[0], "One");
    EXPECT_EQ(labels[1], "Live");

    // A renamed folder: the link changes, the shown label does not.
    cursor.Init(scratch.Path("One"), 1).SetPlaylistLink(scratch.Path("Two"));
    EXPECT_TRUE(cursor.Init(scratch.Path("Two")).IsPlaylistLink());
    EXPECT_EQ(window.Text(cursor.GetId()), "One");
}

TEST_F(ProTreeCursor, StandsOnTheItemOfATreeEvent)
{
    BuildUnit();
    const wxTreeItemId loop = ProTreeUtils(window.tree).Init(9, 3).GetId();
    wxTreeEvent event(wxEVT_TREE_SEL_CHANGED, window.tree, loop);
    // The event carries the tree as its object and the loop's id, and the cursor takes its control
    // and item from them.
    ProTreeUtils cursor(event);
    EXPECT_EQ(cursor.GetTreeCtrl(), window.tree);
    EXPECT_TRUE(cursor.IsSampleInfo());
    EXPECT_EQ(cursor.GetProgramNumber(), 9);

    // An event with no object gives a cursor with no control.
    wxTreeEvent foreign(wxEVT_TREE_SEL_CHANGED, 0);
    ProTreeUtils none(foreign);
    EXPECT_EQ(none.GetTreeCtrl(), nullptr);
    EXPECT_FALSE(none.IsOk());

    // An event of another control that carries an item id: the cursor
    // stands nowhere, and nothing it does reaches a tree.
    wxTreeEvent stray(wxEVT_TREE_SEL_CHANGED, window.tree, loop);
    wxFrame other(nullptr, wxID_ANY, "other");
    stray.SetEventObject(&other);
    // With a frame as the event's object, the cursor takes no control, although the event still
    // carries a valid item id.
    ProTreeUtils nowhere(stray);
    EXPECT_FALSE(nowhere.IsOk());
    nowhere.Select();
    nowhere.ResetLabel();
    nowhere.SelectProgramOnly();
    // Counting on such a cursor answers zero.
    EXPECT_EQ(nowhere.GetProgramCount(), 0);
}

}  // namespace
