/*
 * Tests Preferences, the wrapper over the toolkit's global config store, against a fresh file in
 * each test. SetUp deletes the global store and the file before making a Preferences. OnDisk opens
 * a second wxFileConfig over the same file, so each check sees what another run would read, which
 * shows every write reaches the file at once. Compound values are kept as groups: colours by
 * component, rects by field, and arrays and the string set by numbered entry.
 */
#include "Preferences.h"

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "PreferenceKeys.h"

namespace {

// Each test starts with no global store and no file; the process's home is
// a private folder (see the test main), never the user's own.
class PreferencesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set hands back the store it replaces, which is deleted here so that no test sees a store
        // left behind by another.
        delete wxConfigBase::Set(nullptr);
        if (wxFileExists(Preferences::ConfigFilePath()))
            wxRemoveFile(Preferences::ConfigFilePath());
        prefs = std::make_unique<Preferences>();
    }
    void TearDown() override
    {
        // The Preferences object goes first, then the global store it may have installed is
        // deleted.
        prefs.reset();
        delete wxConfigBase::Set(nullptr);
    }

    // What another run would read: a store of its own over the same file.
    std::unique_ptr<wxFileConfig> OnDisk()
    {
        auto config = std::make_unique<wxFileConfig>(wxString(), wxString(),
                                                     Preferences::ConfigFilePath(), wxString(),
                                                     wxCONFIG_USE_LOCAL_FILE);
        // Environment expansion is off so that texts with $ or % come back exactly as stored.
        config->SetExpandEnvVars(false);
        return config;
    }

    // Lists a group's entries as name=value pairs, sorted, so tests can compare which slot holds
    // which text.
    std::vector<wxString> SetEntries(const wxString& key)
    {
        std::vector<wxString> names;
        auto disk = OnDisk();
        disk->SetPath(key);
        wxString name;
        long cookie;
        for (bool more = disk->GetFirstEntry(name, cookie); more;
             more = disk->GetNextEntry(name, cookie))
            names.push_back(name + "=" + disk->Read(name, wxString()));
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<Preferences> prefs;
};

TEST_F(PreferencesTest, LivesInTheUsersConfigurationFolder)
{
    wxString configHome;
    ASSERT_TRUE(wxGetEnv("XDG_CONFIG_HOME", &configHome));
    // XDG_CONFIG_HOME must be set for the run; the file lies in a vendor folder under it and is
    // named after the application.
    EXPECT_EQ(Preferences::ConfigFilePath(), configHome + "/ZantSound/VTProArranger.conf");
    prefs->WriteBool("/Playing", false);
    EXPECT_TRUE(wxFileExists(Preferences::ConfigFilePath()));
    EXPECT_EQ(wxConfigBase::Get(false)->GetAppName(), "VTProArranger");
}

TEST_F(PreferencesTest, EveryKeyIsAbsoluteAndSpelledOnce)
{
    std::set<std::string> seen;
    // Keys must be absolute so that they never depend on the store's current path, and none may
    // appear twice in ALL.
    for (const char* key : PreferenceKeys::ALL) {
        EXPECT_EQ(key[0], '/') << key;
        EXPECT_TRUE(seen.insert(key).second) << key;
    }
    // The store's first line is the version entry the header names.
    EXPECT_EQ(prefs->ReadInt(PreferenceKeys::CONFIG_VERSION, 0), PreferenceKeys::CONFIG_VERSION_VALUE);
    const wxColour background =
        prefs->ReadColour(PreferenceKeys::BACKGROUND_COLOUR, PreferenceKeys::BACKGROUND_COLOUR_DEFAULT);
    EXPECT_EQ(background, wxColour(0, 0, 64));
    EXPECT_EQ(prefs->ReadInt(PreferenceKeys::SELECTED_PROGRAM_HW, PreferenceKeys::SELECTED_PROGRAM_HW_DEFAULT), -1);
}

TEST_F(PreferencesTest, DefaultsWhenNothingIsStored)
{
    EXPECT_TRUE(prefs->ReadBool("/Playing", true));
    EXPECT_FALSE(prefs->ReadBool("/Looping", false));
    EXPECT_EQ(prefs->ReadInt("/SelectedProgramHW", -1), -1);
    EXPECT_EQ(prefs->ReadString("/SelectedPath", ""), "");
    // The second argument of an array read is the index, and with nothing stored the default comes
    // back.
    EXPECT_EQ(prefs->ReadIntArray("/ExpandedProgramsHW", 17, 0), 0);
    EXPECT_EQ(prefs->ReadStringArray("/ExpandedDirs", 0, "none"), "none");
    EXPECT_EQ(prefs->ReadRect("/FrameBounds"), wxRect(0, 0, 0, 0));
    EXPECT_EQ(prefs->ReadColour("/BackgroundColour", wxColour(0, 0, 64)), wxColour(0, 0, 64));
}

TEST_F(PreferencesTest, EveryWriteIsOnDiskAtOnce)
{
    prefs->WriteBool("/Looping", true);
    prefs->WriteInt("/SelectedLoopHW", 4);
    prefs->WriteString("/SelectedPath", "/home/u/loops");
    // The value comes before the index: value 1 goes to entry 12, as the disk check below reads
    // it.
    prefs->WriteIntArray("/ExpandedProgramsHW", 1, 12);
    prefs->WriteColour("/ForegroundColour", wxColour(240, 240, 240));
    prefs->WriteRect("/FrameBounds", wxRect(10, 20, 900, 600));

    // A second store opened after the writes sees every value, so each write reached the file
    // without an explicit flush.
    auto disk = OnDisk();
    EXPECT_TRUE(disk->ReadBool("/Looping", false));
    EXPECT_EQ(disk->ReadLong("/SelectedLoopHW", -1), 4);
    EXPECT_EQ(disk->Read("/SelectedPath", ""), "/home/u/loops");
    EXPECT_EQ(disk->ReadLong("/ExpandedProgramsHW/12", 0), 1);
    // A colour is a group with one entry per component, and a rect is a group with one entry per
    // field, here height.
    EXPECT_EQ(disk->ReadLong("/ForegroundColour/green", 0), 240);
    EXPECT_EQ(disk->ReadLong("/FrameBounds/height", 0), 600);

    EXPECT_EQ(prefs->ReadRect("/FrameBounds"), wxRect(10, 20, 900, 600));
    EXPECT_EQ(prefs->ReadColour("/ForegroundColour", *wxBLACK), wxColour(240, 240, 240));
}

TEST_F(PreferencesTest, TextsAreKeptAsTyped)
{
    // The variable is set so that an expanding store would alter the first text; reading it back
    // unchanged shows that no expansion happens.
    wxSetEnv("VTPRO_SOMETHING", "expanded");
    const wxString texts[] = {"$VTPRO_SOMETHING/loops", "${HOME}", "C:\\Loops\\$x", "%HOME%",
                              "  padded  ", "a\"quote", "tab\there"};
    for (const wxString& text : texts) {
        prefs->WriteString("/SelectedPath", text);
        EXPECT_EQ(prefs->ReadString("/SelectedPath", ""), text);
        EXPECT_EQ(OnDisk()->Read("/SelectedPath", ""), text);
        // Each text is also added to the string set, so the array read below can check both order
        // and content.
        prefs->WriteStringHash("/ExpandedDirs", text, false, false);
    }
    wxArrayString stored;
    // The entries come back in slot order, which matches the order they were added since no slot
    // was freed.
    prefs->ReadStringArray("/ExpandedDirs", stored);
    ASSERT_EQ(stored.size(), WXSIZEOF(texts));
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i], texts[i]);
}

// Each component missing from the group comes from the default: red 200 is stored, so green 2 and
// blue 3 are taken from wxColour(1, 2, 3).
TEST_F(PreferencesTest, ColourComponentsMissingComeFromTheDefault)
{
    auto* config = wxConfigBase::Get(false);
    config->Write("/BackgroundColour/red", 200L);
    EXPECT_EQ(prefs->ReadColour("/BackgroundColour", wxColour(1, 2, 3)), wxColour(200, 2, 3));
    config->Write("/BackgroundColour/blue", 300L);
    const wxColour colour = prefs->ReadColour("/BackgroundColour", wxColour(1, 2, 3));
    // A stored 300 keeps only its low byte, 300 & 0xFF = 44, and alpha stays fully opaque at 255.
    EXPECT_EQ(colour.Blue(), 300 & 0xFF);
    EXPECT_EQ(colour.Alpha(), 255);
}

TEST_F(PreferencesTest, IntArrayAppendsAfterTheEntriesThere)
{
    // Index -1 appends after the entries already there: with three entries at 0 to 2, 7 lands at
    // 3. String arrays do the same, so y follows x at 1.
    for (int i = 0; i < 3; ++i)
        prefs->WriteIntArray("/ExpandedProgramsHW", 1, i);
    prefs->WriteIntArray("/ExpandedProgramsHW", 7, -1);
    EXPECT_EQ(prefs->ReadIntArray("/ExpandedProgramsHW", 3, 0), 7);
    prefs->WriteStringArray("/Names", "x", -1);
    prefs->WriteStringArray("/Names", "y", -1);
    EXPECT_EQ(prefs->ReadStringArray("/Names", 1, ""), "y");
}

TEST_F(PreferencesTest, StringSetFillsTheFirstGap)
{
    const struct {
        std::vector<wxString> names;
        wxString expected;
    } cases[] = {
        {{}, "0"},
        {{"0", "2"}, "1"},
        {{"0", "1"}, "2"},
        {{"1", "2"}, "0"},
        {{"0", "1", "5"}, "2"},
    };
    // Adding to the set takes the lowest free slot number: with 0 and 2 taken the new text goes to
    // 1, with 1 and 2 taken it goes to 0.
    for (const auto& c : cases) {
        prefs->Delete("/ExpandedDirs");
        for (const wxString& name : c.names)
            wxConfigBase::Get(false)->Write("/ExpandedDirs/" + name, "/stored/" + name);
        prefs->WriteStringHash("/ExpandedDirs", "/new", false, false);
        EXPECT_EQ(OnDisk()->Read("/ExpandedDirs/" + c.expected, ""), "/new")
            << c.names.size() << " entries";
    }
}

// A text already in the set is not added again, so /a stays at 0 and /b at 1.
TEST_F(PreferencesTest, StringSetAddsATextOnce)
{
    prefs->WriteStringHash("/ExpandedDirs", "/a", false, false);
    prefs->WriteStringHash("/ExpandedDirs", "/b", false, false);
    prefs->WriteStringHash("/ExpandedDirs", "/a", false, false);
    const std::vector<wxString> expected = {"0=/a", "1=/b"};
    EXPECT_EQ(SetEntries("/ExpandedDirs"), expected);
}

// With prefix matching, whole path parts are compared: /m and /m/ both remove /m, /m/a and /m/a/b
// but keep /musical and /m2/a. Without it only the exact text goes, and a text not in the set
// changes nothing. The slot numbers of the entries left do not move.
TEST_F(PreferencesTest, CollapsingAFolderForgetsOnlyItAndWhatIsBelow)
{
    const struct {
        wxString removed;
        bool prefix;
        std::vector<wxString> left;
    } cases[] = {
        {"/m", true, {"3=/musical", "4=/other", "5=/m2/a"}},
        {"/m/", true, {"3=/musical", "4=/other", "5=/m2/a"}},
        {"/m/a", true, {"0=/m", "3=/musical", "4=/other", "5=/m2/a"}},
        {"/m", false, {"1=/m/a", "2=/m/a/b", "3=/musical", "4=/other", "5=/m2/a"}},
        {"/nothing", true, {"0=/m", "1=/m/a", "2=/m/a/b", "3=/musical", "4=/other", "5=/m2/a"}},
    };
    for (const auto& c : cases) {
        prefs->Delete("/ExpandedDirs");
        for (const char* dir : {"/m", "/m/a", "/m/a/b", "/musical", "/other", "/m2/a"})
            prefs->WriteStringHash("/ExpandedDirs", dir, false, false);
        // The third argument removes instead of adding, and the fourth turns on the prefix match.
        prefs->WriteStringHash("/ExpandedDirs", c.removed, true, c.prefix);
        EXPECT_EQ(SetEntries("/ExpandedDirs"), c.left) << c.removed << " " << c.prefix;
    }
}

// After group reads and writes, a plain key must still be read and written at the top level, so 43
// has to reach the file under its own name.
TEST_F(PreferencesTest, CompoundValuesLeavePlainKeysAlone)
{
    prefs->WriteInt("/SelectedProgramHW", 42);
    prefs->WriteColour("/BackgroundColour", wxColour(1, 2, 3));
    EXPECT_EQ(prefs->ReadInt("/SelectedProgramHW", -1), 42);
    prefs->ReadRect("/FrameBounds");
    prefs->WriteStringHash("/ExpandedDirs", "/x", false, false);
    wxArrayString values;
    prefs->ReadStringArray("/ExpandedDirs", values);
    EXPECT_EQ(prefs->ReadInt("/SelectedProgramHW", -1), 42);
    prefs->WriteInt("/SelectedProgramHW", 43);
    EXPECT_EQ(OnDisk()->ReadLong("/SelectedProgramHW", -1), 43);
}

// Delete removes a plain entry or a whole group, does nothing for a key never written, and leaves
// other keys untouched.
TEST_F(PreferencesTest, DeleteRemovesPlainAndCompoundValues)
{
    prefs->WriteInt("/SelectedLoopPC", 3);
    prefs->WriteRect("/FrameBounds", wxRect(1, 2, 3, 4));
    prefs->WriteString("/Keep", "kept");
    prefs->Delete("/SelectedLoopPC");
    prefs->Delete("/FrameBounds");
    prefs->Delete("/NeverWritten");
    EXPECT_EQ(prefs->ReadInt("/SelectedLoopPC", -1), -1);
    EXPECT_EQ(prefs->ReadRect("/FrameBounds"), wxRect());
    auto disk = OnDisk();
    EXPECT_FALSE(disk->HasEntry("/SelectedLoopPC"));
    EXPECT_FALSE(disk->HasGroup("/FrameBounds"));
    EXPECT_EQ(disk->Read("/Keep", ""), "kept");
}

TEST_F(PreferencesTest, WritesAndDeletesInAnyOrderKeepTheStoreSound)
{
    // Top-level entries and groups written and deleted in a scrambled order,
    // checked against a plain model after every step and from the file.
    const wxString plain[] = {"/Playing", "/SelectedPath", "/SelectedProgramHW", "/SelectedLoopHW"};
    const wxString groups[] = {"/FrameBounds", "/ExpandedDirs", "/BackgroundColour"};
    std::map<wxString, int> model;
    // The fixed seed makes the 400 steps repeatable. Each step picks a plain key, a group and one
    // of four actions, and after every step the plain keys are read back against the map.
    std::mt19937 random(8);
    for (int step = 0; step < 400; ++step) {
        const int value = step;
        const wxString& key = plain[random() % WXSIZEOF(plain)];
        const wxString& group = groups[random() % WXSIZEOF(groups)];
        switch (random() % 4) {
        case 0:
            prefs->WriteInt(key, value);
            model[key] = value;
            break;
        case 1:
            prefs->Delete(key);
            model.erase(key);
            break;
        case 2:
            // Group writes go to a random index from 0 to 2, so the model records only that the
            // group exists.
            prefs->WriteIntArray(group, value, int(random() % 3));
            model[group] = value;
            break;
        default:
            prefs->Delete(group);
            model.erase(group);
            break;
        }
        for (const wxString& k : plain) {
            const auto it = model.find(k);
            // ASSERT stops at the first step where store and model differ, and the step number is
            // printed with the failure.
            ASSERT_EQ(prefs->ReadInt(k, -1), it == model.end() ? -1 : it->second) << step;
        }
    }
    auto disk = OnDisk();
    for (const wxString& k : plain) {
        const auto it = model.find(k);
        EXPECT_EQ(disk->ReadLong(k, -1), it == model.end() ? -1 : it->second);
    }
    // Groups are checked only for being present on disk, to match what the model records.
    for (const wxString& g : groups)
        EXPECT_EQ(disk->HasGroup(g), model.count(g) == 1) << g;
}

// With a store already installed, Preferences binds to it instead of making its own. The write
// therefore lands in the .other file, and $HOME reads back through that store as typed.
TEST_F(PreferencesTest, BindsToAStoreThatAlreadyExists)
{
    prefs.reset();
    auto* existing = new wxFileConfig("other", "", Preferences::ConfigFilePath() + ".other", "",
                                      wxCONFIG_USE_LOCAL_FILE);
    delete wxConfigBase::Set(existing);
    Preferences bound;
    bound.WriteString("/SelectedPath", "$HOME");
    EXPECT_EQ(wxConfigBase::Get(false), existing);
    EXPECT_EQ(existing->Read("/SelectedPath", ""), "$HOME");
    // The extra file is removed here because SetUp only clears the main configuration file.
    wxRemoveFile(Preferences::ConfigFilePath() + ".other");
}

}  // namespace
