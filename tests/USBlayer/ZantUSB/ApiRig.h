#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ZantUSB.h"

// Every test starts without a device object. With an emulated unit, the
// unit keeps its flash in a fresh folder (not yet made: the library makes
// it) and the link's waits run a hundred times faster than real time.
class ApiTest : public ::testing::Test {
protected:
    static constexpr const char* FAST = "0.05";

    void SetUp() override
    {
        ZantUSBCleanUp();
        char name[] = "/tmp/vtpro_api_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        folder = root + "/unit";
        unsetenv("VTPRO_DEBUG_FLAGS");
        unsetenv("VTPRO_DEBUG_FILE");
        unsetenv("VTPRO_EMULATED_UNIT");
        setenv("VTPRO_LINK_TIME_SCALE", FAST, 1);
    }

    void TearDown() override
    {
        ZantUSBCleanUp();
        const char* flags = getenv("VTPRO_DEBUG_FLAGS");
        if (flags != nullptr && std::string(flags) != "0") {
            // Flags stay as the last device object read them: clear them.
            setenv("VTPRO_DEBUG_FLAGS", "0", 1);
            ZantUSBIsConnected();
            ZantUSBCleanUp();
        }
        unsetenv("VTPRO_EMULATED_UNIT");
        unsetenv("VTPRO_LINK_TIME_SCALE");
        unsetenv("VTPRO_DEBUG_FLAGS");
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    void UseEmulatedUnit() { setenv("VTPRO_EMULATED_UNIT", folder.c_str(), 1); }

    // The unit's fault list, read when the next device object is made.
    void UnitFaults(const std::string& lines)
    {
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/faults") << lines;
        ZantUSBCleanUp();
    }

    std::string root;
    std::string folder;
};
