#pragma once

#include <string>

// A fresh folder that stands in for the user's home, configuration, cache
// and data folders for the life of the object, so no test reads or writes
// the real ones. Removed with everything in it at the end.
class PrivateHome {
public:
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
