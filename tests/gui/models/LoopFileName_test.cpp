/*
 * Checks the file names given to a program's six loops, A to F. Loops without a name get an empty
 * name and an empty path. Names are made fit for files, so a/b becomes a_b. A clash, compared
 * case-sensitively, gets a hyphen and the loop's letter, and again if the suffixed name itself
 * clashes. Paths puts each name under the given folder with a .wav ending. An index outside 0 to 5
 * gives an empty name.
 */
#include "LoopFileName.h"

#include <gtest/gtest.h>

#include "ProgramTreeFixture.h"

namespace {

TEST(LoopFileNameTest, EveryLoopOfAProgramHasAFileOfItsOwn)
{
    const struct {
        const char* what;
        LoopNames loops;
        std::vector<std::string> names;  // loops A to F
    } cases[] = {
        {"distinct names are kept", {{0, "Kick"}, {1, "Bass"}}, {"Kick", "Bass", "", "", "", ""}},
        {"the same name twice", {{1, "Bass"}, {4, "Bass"}}, {"", "Bass", "", "", "Bass-E", ""}},
        {"names that are alike once safe", {{0, "a/b"}, {2, "a_b"}}, {"a_b", "", "a_b-C", "", "", ""}},
        {"a later name like a made one", {{0, "Bass"}, {1, "Bass"}, {2, "Bass-B"}},
         {"Bass", "Bass-B", "Bass-B-C", "", "", ""}},
        {"three alike", {{0, "x"}, {1, "x"}, {2, "x"}}, {"x", "x-B", "x-C", "", "", ""}},
        {"names differing in case stay apart", {{0, "Bass"}, {1, "bass"}}, {"Bass", "bass", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CProgramFile program = MakeProgram(4, c.loops);
        const wxArrayString paths = LoopFileName::Paths(program, "/lists/Live/P-05");
        ASSERT_EQ(paths.size(), 6u);
        for (int n = 0; n < 6; ++n) {
            const std::string name = std::string(LoopFileName::BaseName(program, n).utf8_str());
            EXPECT_EQ(name, c.names[size_t(n)]) << "loop " << n;
            EXPECT_EQ(std::string(paths[size_t(n)].utf8_str()), name.empty() ? "" : "/lists/Live/P-05/" + name + ".wav");
        }
    }
    EXPECT_EQ(LoopFileName::BaseName(MakeProgram(4, {{0, "x"}}), -1), "");
    EXPECT_EQ(LoopFileName::BaseName(MakeProgram(4, {{0, "x"}}), 6), "");
}

}  // namespace
