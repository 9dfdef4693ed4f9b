#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DemoProgram.h"

// Fills an empty unit with the demo programs through the device library, so
// a first run of the program has something to show. A unit that already
// holds a program is left exactly as it is.
class UnitSeeder {
public:
    enum class Result { Seeded, AlreadyFilled, Failed };

    // The demo set: a few short programs, one in each loop group.
    static std::vector<std::unique_ptr<DemoProgram>> DemoSet();

    // Talks to whatever unit the device library reaches; the caller chooses
    // it (the emulated unit through VTPRO_EMULATED_UNIT). Progress lines go
    // to log; on Failed the reason is in error().
    Result Run(std::ostream& log);

    const std::string& error() const { return m_error; }

private:
    // The numbers of the programs the unit holds, in order.
    bool FilledPrograms(std::vector<int>& filled);
    bool Kept(const std::vector<int>& written);
    bool AudioRate(double& rate);
    bool Fail(const std::string& what);

    std::string m_error;
};
