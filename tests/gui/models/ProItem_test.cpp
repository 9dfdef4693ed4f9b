/*
 * Checks the tree item kinds against a table of cases: for each item, its label and its three kind
 * flags. It then checks that a program item holds a copy of its program taken at construction,
 * while a loop item reads its record each time it is labelled. Program labels show the zero-based
 * number plus one in two digits. Loop labels show the slot letter, a colon and the name. A
 * playlist path is cut to its last component, without the part after a dot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProPlaylistItem.h"
#include "ProRootItem.h"
#include "ProgramTreeFixture.h"
#include "ProProgramItem.h"
#include "ProSampleItem.h"

namespace {

// Expected answers of IsPlaylistLink, IsProgramFile and IsSampleInfo, in that order; the root item
// answers false to all three.
struct Kinds {
    bool playlist;
    bool program;
    bool loop;
};

TEST(ProItem, LabelsAndKindsOfEveryItem)
{
    // Program numbers are zero-based: program 4 is labelled P-05, 0 gives P-01, and 98, the
    // highest tried here, gives P-99.
    CProgramFile program4 = MakeProgram(4, {{1, "Bass"}});
    CProgramFile program0 = MakeProgram(0, {});
    CProgramFile program98 = MakeProgram(98, {});
    // Slots 5, 0 and 2 give the letters F, A and C; an empty name still keeps its "A: " prefix.
    CProgramFile pads = MakeProgram(3, {{5, "Pad"}, {0, ""}, {2, "Ünïcode ♪"}});
    struct Case {
        std::shared_ptr<ProItem> item;
        const char* label;
        Kinds kinds;
    } cases[] = {
        {std::make_shared<ProRootItem>(), "Root", {false, false, false}},
        {std::make_shared<ProPlaylistItem>("Vortel Pro"), "Vortel Pro", {true, false, false}},
        {std::make_shared<ProPlaylistItem>("/home/me/Documents/ZantSound/Live Set"), "Live Set", {true, false, false}},
        {std::make_shared<ProPlaylistItem>("/home/me/Documents/ZantSound/Live.Set"), "Live", {true, false, false}},
        {std::make_shared<ProProgramItem>(program4), "P-05", {false, true, false}},
        {std::make_shared<ProProgramItem>(program0), "P-01", {false, true, false}},
        {std::make_shared<ProProgramItem>(program98), "P-99", {false, true, false}},
        {std::make_shared<ProSampleItem>(program4.GetSampleFile(1).m_cInfo), "B: Bass", {false, false, true}},
        {std::make_shared<ProSampleItem>(pads.GetSampleFile(5).m_cInfo), "F: Pad", {false, false, true}},
        {std::make_shared<ProSampleItem>(pads.GetSampleFile(0).m_cInfo), "A: ", {false, false, true}},
        {std::make_shared<ProSampleItem>(pads.GetSampleFile(2).m_cInfo), "C: Ünïcode ♪", {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Labels are compared as UTF-8 bytes, so the non-ASCII case checks the whole conversion
        // back from wxString.
        EXPECT_EQ(std::string(c.item->GetLabel().utf8_str()), c.label);
        EXPECT_EQ(c.item->IsPlaylistLink(), c.kinds.playlist);
        EXPECT_EQ(c.item->IsProgramFile(), c.kinds.program);
        EXPECT_EQ(c.item->IsSampleInfo(), c.kinds.loop);
    }
}

TEST(ProItem, ProgramItemKeepsItsOwnCopyOfTheRecords)
{
    CProgramFile program = MakeProgram(6, {{3, "Keys"}});
    // A sample buffer is attached so that the item's copy can be checked for its data pointer
    // below.
    short samples[8] = {};
    program.GetSampleFile(3).m_pSampleData = samples;
    ProProgramItem item(program);
    // Both changes come after the item was built, so neither may reach it: it keeps P-07 for
    // program 6 and the old loop name.
    program.SetProgramNumber(9);
    std::strcpy(program.GetSampleFile(3).m_cInfo.m_szLoopName, "Changed");
    EXPECT_EQ(item.GetLabel(), "P-07");
    EXPECT_STREQ(item.m_program.GetSampleFile(3).m_cInfo.m_szLoopName, "Keys");
    // The copy never points into its holder's sample block.
    EXPECT_EQ(item.m_program.GetSampleFile(3).m_pSampleData, nullptr);
}

TEST(ProItem, LoopLabelFollowsTheRecordOnlyWhenAskedAgain)
{
    CProgramFile program = MakeProgram(0, {{1, "Bass"}});
    // The loop item is built from the record inside program and reads it again on each GetLabel,
    // so a string returned earlier keeps the old text.
    ProSampleItem item(program.GetSampleFile(1).m_cInfo);
    const wxString before = item.GetLabel();
    std::strcpy(program.GetSampleFile(1).m_cInfo.m_szLoopName, "Sub");
    EXPECT_EQ(before, "B: Bass");
    EXPECT_EQ(item.GetLabel(), "B: Sub");
}

}  // namespace
