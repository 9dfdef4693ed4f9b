#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ZantUSB.h"

// An emulated unit in a fresh folder for the life of the object, its link
// running fast; none (no bridge at all) with Absent.
class EmulatedUnitScope {
public:
    EmulatedUnitScope()
    {
        ZantUSBCleanUp();
        char name[] = "/tmp/vtpro_usbjobs_XXXXXX";
        if (mkdtemp(name) != nullptr)
            m_root = name;
        setenv("VTPRO_EMULATED_UNIT", (m_root + "/unit").c_str(), 1);
        setenv("VTPRO_LINK_TIME_SCALE", "0.02", 1);
    }
    ~EmulatedUnitScope()
    {
        ZantUSBCleanUp();
        unsetenv("VTPRO_EMULATED_UNIT");
        unsetenv("VTPRO_LINK_TIME_SCALE");
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    EmulatedUnitScope(const EmulatedUnitScope&) = delete;
    EmulatedUnitScope& operator=(const EmulatedUnitScope&) = delete;

    // From the next device call on, no unit answers.
    void Absent()
    {
        ZantUSBCleanUp();
        unsetenv("VTPRO_EMULATED_UNIT");
    }

    // The folder that holds the unit and whatever else a test writes.
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
};
