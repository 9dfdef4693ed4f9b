/*
 * Checks the path helpers against a scratch tree of real folders, links and a file. SameFolder
 * compares where two paths really end up after links, . and .., a trailing slash and ~ are
 * resolved, even when the last part does not exist yet. IsFolderDirectlyIn accepts only a real
 * folder, not a link, one level below the parent. CopyReplacing removes a link at the target,
 * whether dangling or not, and writes a plain file there, leaving the link's old destination
 * untouched.
 */
#include "PathChecks.h"

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "ScratchFolder.h"

namespace {

std::string Read(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString text;
    file.ReadAll(&text);
    return std::string(text.utf8_str());
}

// "real/child" with "real/child/deep", a link "alias" to "real", a link
// "real/linked" to "elsewhere" and a file "real/file".
class PathChecksTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_scratch.MakeDir("real/child/deep");
        m_scratch.MakeDir("elsewhere");
        ASSERT_EQ(symlink(Path("real").fn_str(), Path("alias").fn_str()), 0);
        ASSERT_EQ(symlink(Path("elsewhere").fn_str(), Path("real/linked").fn_str()), 0);
        wxFFile(Path("real/file"), "w").Write("file");
    }

    wxString Path(const wxString& relative) const { return m_scratch.Path(relative); }

    ScratchFolder m_scratch;
};

TEST_F(PathChecksTest, FoldersAreComparedWhereTheyReallyAre)
{
    // Paths through alias match their real counterparts even for not-yet, which exists under
    // neither, and an empty path never matches a folder.
    const struct {
        wxString a;
        wxString b;
        bool same;
    } cases[] = {
        {Path("real"), Path("real/"), true},
        {Path("real/child/.."), Path("real"), true},
        {Path("alias"), Path("real"), true},
        {Path("alias/child"), Path("real/child"), true},
        {Path("alias/not-yet"), Path("real/not-yet"), true},
        {Path("real/linked"), Path("elsewhere"), true},
        {Path("real/child"), Path("real"), false},
        {Path("real"), wxString(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathChecks::SameFolder(c.a, c.b), c.same) << c.a << " / " << c.b;
    }
    EXPECT_TRUE(PathChecks::SameFolder("~", wxGetHomeDir()));
}

TEST_F(PathChecksTest, OnlyARealFolderDirectlyInTheParentIsInIt)
{
    // real/linked fails for being a link, deep for being two levels down, file for being no
    // folder, missing for not existing, and real/child/.. because it resolves to the parent
    // itself.
    const struct {
        wxString folder;
        bool inside;
    } cases[] = {
        {Path("real/child"), true},    {Path("real/child/"), true},      {Path("alias/child"), true},
        {Path("real/linked"), false},  {Path("real/child/deep"), false}, {Path("real/file"), false},
        {Path("real/missing"), false}, {Path("real/child/.."), false},   {Path("real"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathChecks::IsFolderDirectlyIn(c.folder, Path("real")), c.inside) << c.folder;
    }
}

TEST_F(PathChecksTest, ACopyReplacesALinkInsteadOfWritingThroughIt)
{
    wxFFile(Path("source"), "w").Write("new");
    wxFFile(Path("elsewhere/target"), "w").Write("kept");
    ASSERT_EQ(symlink(Path("elsewhere/target").fn_str(), Path("real/target").fn_str()), 0);
    // A dangling link counts as something in the way too.
    ASSERT_EQ(symlink(Path("nowhere").fn_str(), Path("real/dangling").fn_str()), 0);
    // Exists looks at the link itself, not at its target, which is missing.
    EXPECT_TRUE(PathChecks::Exists(Path("real/dangling")));

    for (const char* name : {"real/target", "real/dangling", "real/file"}) {
        EXPECT_TRUE(PathChecks::CopyReplacing(Path("source"), Path(name))) << name;
        EXPECT_FALSE(PathChecks::IsLink(Path(name))) << name;
        EXPECT_EQ(Read(Path(name)), "new") << name;
    }
    // The former target keeps its old content, so each copy produced a new file rather than
    // writing through the link.
    EXPECT_EQ(Read(Path("elsewhere/target")), "kept");
    EXPECT_FALSE(PathChecks::Exists(Path("nowhere")));
}

}  // namespace
