/*
 * Makes a unique folder under the system temp directory and points HOME and the XDG config, cache
 * and data variables at places inside it. The destructor gives the owner full rights on every
 * folder in the tree, then removes it, ignoring any errors.
 */
#include "PrivateHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

PrivateHome::PrivateHome()
{
    const auto temp = std::filesystem::temp_directory_path();
    std::string pattern = (temp / "vtpro-gui-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern then holds the folder's name; on failure it
    // throws before any variable is changed.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a private home folder");
    m_path = pattern;
    setenv("HOME", m_path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_path + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (m_path + "/.cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_path + "/.local/share").c_str(), 1);
}

PrivateHome::~PrivateHome()
{
    std::error_code ignored;
    // Tests may leave read-only folders behind; open them so all can go.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored)) {
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(m_path, ignored);
}
