/*
 * Seeds an empty unit with three demo programs and then checks that the unit kept them. Run first
 * lists the unit's filled programs and stops without writing anything if any exist. Otherwise it
 * reads the sample rate, builds each demo from DemoSet in order, sends it and records its number.
 * Kept then drops the device object, lists the programs again and requires the filled numbers to
 * equal the written ones exactly. Each failing step stores its reason through Fail, which returns
 * false, so a step can report and fail in a single return.
 */
#include "UnitSeeder.h"

#include <cstdio>

#include "ZantUSB.h"

namespace {

using Voice = DemoLoop::Voice;

// Keeps the DemoSet entries short; the loops vector is moved into the program rather than copied.
std::unique_ptr<DemoProgram> Make(int number, int loopGroup, double bpm, std::vector<DemoLoop> loops)
{
    return std::make_unique<DemoProgram>(number, loopGroup, bpm, std::move(loops));
}

std::string ProgramName(int number)
{
    char text[16];
    // Numbers are 0-based and names are 1-based with two digits: number 0 gives "P-01" and 12
    // gives "P-13".
    std::snprintf(text, sizeof text, "P-%02d", number + 1);
    return text;
}

}  // namespace

// Builds a fresh set on each call, with programs 0, 1 and 2 in ascending order. Kept relies on
// that order, because it compares the written numbers with the unit's list, which is also in
// program order.
std::vector<std::unique_ptr<DemoProgram>> UnitSeeder::DemoSet()
{
    std::vector<std::unique_ptr<DemoProgram>> set;
    // Loop group 2 (1, 2, 4, 16 beat quarters for A to D).
    set.push_back(Make(0, 1, 120.0,
                       {DemoLoop("Kick 120", Voice::Kick, DemoLoop::ONE_SHOT, false, 0),
                        DemoLoop("Snare 120", Voice::Snare, DemoLoop::ONE_SHOT, false, -2),
                        DemoLoop("Hats 120", Voice::Hats, DemoLoop::CYCLIC, false, -4),
                        DemoLoop("Drum bar 120", Voice::DrumBar, DemoLoop::CYCLIC, true, 0)}));
    // The custom group at its default lengths (4, 8, 16 beat quarters).
    set.push_back(Make(1, 0, 96.0,
                       {DemoLoop("Bass 96", Voice::Bass, DemoLoop::CYCLIC, true, 0),
                        DemoLoop("Arpeggio 96", Voice::Arpeggio, DemoLoop::CYCLIC, true, -3),
                        DemoLoop("Pad 96", Voice::Pad, DemoLoop::RESTART, false, -6)}));
    // Loop group 3 (1, 2, 4, 16 beat quarters for A to D).
    set.push_back(Make(2, 2, 140.0,
                       {DemoLoop("Blip 140", Voice::Blip, DemoLoop::RESTART, false, -3),
                        DemoLoop("Snare 140", Voice::Snare, DemoLoop::ONE_SHOT, false, 0),
                        DemoLoop("Hats 140", Voice::Hats, DemoLoop::CYCLIC, true, -4),
                        DemoLoop("Drum bar 140", Voice::DrumBar, DemoLoop::CYCLIC, true, 0)}));
    return set;
}

UnitSeeder::Result UnitSeeder::Run(std::ostream& log)
{
    std::vector<int> filled;
    // A failed read ends the run, and Fail has already stored the reason.
    if (!FilledPrograms(filled)) {
        return Result::Failed;
    }
    // Any single filled program is enough to leave the unit untouched.
    if (!filled.empty()) {
        log << "The unit already holds programs; it is left as it is.\n";
        return Result::AlreadyFilled;
    }
    double audioRate = 0.0;
    if (!AudioRate(audioRate)) {
        return Result::Failed;
    }
    std::vector<int> written;
    for (const std::unique_ptr<DemoProgram>& demo : DemoSet()) {
        std::string name = ProgramName(demo->number());
        std::string why;
        // Stops at the first demo that fails, so the unit may already hold the programs written
        // before it.
        if (!demo->Build(audioRate, why)) {
            Fail(name + ": " + why);
            return Result::Failed;
        }
        if (!ZantUSBSendProgram(demo->program(), 63)) {
            Fail(name + ": " + ZantUSBGetLastError());
            return Result::Failed;
        }
        log << name << " written\n";
        written.push_back(demo->number());
    }
    // Seeded is returned only if the read-back matches; a mismatch becomes Failed with its reason
    // stored.
    return Kept(written) ? Result::Seeded : Result::Failed;
}

bool UnitSeeder::Kept(const std::vector<int>& written)
{
    // A new device object finds only what the unit really stored.
    ZantUSBCleanUp();
    std::vector<int> filled;
    if (!FilledPrograms(filled)) {
        return false;
    }
    // The comparison is of ordered vectors, so a missing program fails it and so does an extra
    // one. Fail returns false, so the result is true only on an exact match.
    return filled == written || Fail("the unit did not keep the programs written to it");
}

bool UnitSeeder::FilledPrograms(std::vector<int>& filled)
{
    // 99 programs with their loop records: too large for the stack.
    struct List {
        CProgramFile programs[99];
    };
    // Allocated on the heap and freed when list goes out of scope on either return.
    auto list = std::make_unique<List>();
    if (!ZantUSBGetProgramList(list->programs)) {
        return Fail(std::string("reading the program list: ") + ZantUSBGetLastError());
    }
    filled.clear();
    // Collects the 0-based numbers 0 to 98 of the non-empty entries, in ascending order.
    for (int p = 0; p < 99; ++p) {
        if (!list->programs[p].IsProgramEmpty()) {
            filled.push_back(p);
        }
    }
    return true;
}

bool UnitSeeder::AudioRate(double& rate)
{
    float unitRate = 0.0f;
    if (!ZantUSBGetSampleRate(unitRate)) {
        return Fail(std::string("reading the sample rate: ") + ZantUSBGetLastError());
    }
    // The unit reports twice its audio rate.
    rate = unitRate * 0.5;
    // Written as a negated range test so that a NaN rate is refused too, since every comparison
    // with NaN is false.
    if (!(rate >= 8000.0 && rate <= 192000.0)) {
        return Fail("the unit reports an unusable sample rate");
    }
    return true;
}

bool UnitSeeder::Fail(const std::string& what)
{
    m_error = what;
    return false;
}
