// Fills an emulated unit with a few short demo programs:
//   seed_unit FLASH-FOLDER
// The folder is the emulated unit's flash (made when missing). A unit that
// already holds programs is left alone. VTPRO_LINK_TIME_SCALE, when set,
// scales the link's waits as for any other caller of the device library.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "UnitSeeder.h"
#include "ZantUSB.h"

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::cerr << "usage: seed_unit FLASH-FOLDER\n";
        return 2;
    }
    std::error_code ec;
    if (std::filesystem::exists(argv[1], ec) && !std::filesystem::is_directory(argv[1], ec)) {
        std::cerr << "seed_unit: " << argv[1] << ": not a folder\n";
        return 1;
    }
    // Always the emulated unit in the folder given: this tool must never
    // write to a real unit on the bridge.
    if (setenv("VTPRO_EMULATED_UNIT", argv[1], 1) != 0) {
        std::cerr << "seed_unit: cannot select the emulated unit\n";
        return 1;
    }
    UnitSeeder seeder;
    UnitSeeder::Result result = seeder.Run(std::cout);
    ZantUSBCleanUp();
    if (result == UnitSeeder::Result::Failed) {
        std::cerr << "seed_unit: " << argv[1] << ": " << seeder.error() << "\n";
        return 1;
    }
    return 0;
}
