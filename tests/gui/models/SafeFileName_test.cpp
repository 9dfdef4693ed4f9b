/*
 * Checks SafeFileName::BaseName on names it must leave alone and names it must rewrite, and checks
 * that no result holds ".." or "/".
 */
#include <gtest/gtest.h>

#include <string>

#include "SafeFileName.h"

namespace {

TEST(SafeFileName, KeepsOrdinaryNamesAndDisarmsTheRest)
{
    // The expected values turn separators and control characters into _, and also a dot that
    // starts the name or comes before another dot: "../../x" gives "_.__._x".
    struct Case {
        const char* name;
        const char* safe;
    } cases[] = {
        {"Bass", "Bass"},
        {"Live Set 2", "Live Set 2"},
        {"Bass & Drums <1>", "Bass & Drums <1>"},
        {"Ünïcode ♪", "Ünïcode ♪"},
        {"Intro.v2", "Intro.v2"},
        {"", "_"},
        {".", "_"},
        {"..", "_."},
        {"...", "__."},
        {"../../x", "_.__._x"},
        {"a/b", "a_b"},
        {"a\\b", "a_b"},
        {"/etc/passwd", "_etc_passwd"},
        {".hidden", "_hidden"},
        {"tab\there", "tab_here"},
        {"line\nfeed", "line_feed"},
        {"del\x7f", "del_"},
        {"end..", "end_."},
    };
    for (const Case& c : cases) {
        const wxString safe = SafeFileName::BaseName(wxString::FromUTF8(c.name));
        EXPECT_EQ(std::string(safe.utf8_str()), c.safe) << c.name;
        EXPECT_FALSE(safe.Contains("..")) << c.name;
        EXPECT_FALSE(safe.Contains("/")) << c.name;
    }
}

}  // namespace
