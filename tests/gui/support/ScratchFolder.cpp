/*
 * Makes a unique folder with mkdtemp under the system temp directory and removes the whole tree
 * when destroyed. Paths are handed out as wxString, and MakeDir builds subfolders below it.
 */
#include "ScratchFolder.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

ScratchFolder::ScratchFolder()
{
    const std::string temp = std::filesystem::temp_directory_path().string();
    std::string pattern = temp + "/vtpro_scratch_XXXXXX";
    const char* made = mkdtemp(pattern.data());
    // A failure fails the test instead of throwing; m_path then stays empty.
    EXPECT_NE(made, nullptr) << "cannot make a scratch folder in " << temp;
    m_path = made ? made : "";
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // A test may leave read-only folders behind; open them so all can go.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored)) {
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(m_path, ignored);
}

wxString ScratchFolder::Path() const
{
    // Converts with the file name encoding, so that names in the local encoding come through
    // unchanged.
    return wxString(m_path.c_str(), *wxConvFileName);
}

wxString ScratchFolder::Path(const wxString& relative) const
{
    return Path() + "/" + relative;
}

void ScratchFolder::MakeDir(const wxString& relative) const
{
    std::error_code error;
    // Makes any missing parents as well; an existing folder is not an error.
    std::filesystem::create_directories(std::string(Path(relative).fn_str()), error);
    EXPECT_FALSE(error) << "cannot make " << Path(relative).utf8_str();
}
