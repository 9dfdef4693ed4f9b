// A restore holds one program's samples at a time, however long the
// playlist: the process's peak resident size over the restore, less what the
// emulated unit (in this process) keeps of the programs sent, stays within
// about two sample blocks. Holding the ten programs at once would pass it
// by some 80 MB.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FlashDropSupport.h"
#include "GUIController.h"
#include "MainWindow.h"
#include "ScopedEmulatedUnit.h"
#include "ScriptedPrompts.h"

// Memory the address sanitizer keeps after a free would count as in use.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "quarantine_size_mb=0";
}

using namespace flashdrops;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

namespace {

// A field of /proc/self/status in kB.
long StatusKB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) == 0) {
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
        }
    }
    ADD_FAILURE() << "no " << field << " in /proc/self/status";
    return 0;
}

// Starts the peak anew where the kernel allows; true when it did.
bool ResetPeak()
{
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
    }
    return StatusKB("VmHWM") <= StatusKB("VmRSS") + 1024;
}

long UnitSampleKB(const UnitFlash& flash)
{
    size_t bytes = 0;
    for (int p = 0; p < UnitFlash::PROGRAMS; ++p) {
        for (int n = 0; n < UnitFlash::LOOPS; ++n) {
            bytes += flash.loop(p, n).samples.size() + flash.loop(p, n).record.size();
        }
    }
    return long(bytes / 1024);
}

TEST(FlashRestoreMemoryTest, ARestoreHoldsOneProgramsSamplesAtATime)
{
    constexpr int PROGRAMS = 10;
    ScopedEmulatedUnit unit;
    MainWindow window;
    GUIController& c = window.Controller();
    ASSERT_TRUE(Started(window));
    std::vector<int> numbers;
    for (int n = 0; n < PROGRAMS; ++n) {
        numbers.push_back(n * 3);
    }
    const wxString folder = MakePlaylist(c, "Ten", numbers);

    const bool reset = ResetPeak();
    const long before = reset ? StatusKB("VmRSS") : StatusKB("VmHWM");
    ScriptedPrompts prompts;
    ASSERT_TRUE(DropOnFlash(window, UnitPlaylistItem(c), folder));
    ASSERT_TRUE(window.WaitFor([&] { return c.FlashTreeHolds(numbers.back()); }, "the playlist on the unit", 300000));
    ASSERT_TRUE(window.WaitForJobs());
    const long peak = StatusKB("VmHWM");
    EXPECT_TRUE(prompts.Asked().empty());

    const UnitFlash flash = ReadFlash(unit);
    for (int number : numbers) {
        ExpectUnitHolds(flash, folder + wxString::Format("/P-%02d.vtp", number + 1));
    }
    // The sanitizer's shadow adds an eighth to all memory in use.
    const long kept = UnitSampleKB(flash) * (SANITIZED ? 9 : 8) / 8;
    // About two sample blocks.
    const long bound = 35 * 1024;
    std::printf("peak reset: %s, before %ld kB, peak %ld kB, growth %ld kB, kept by the unit %ld kB\n",
                reset ? "yes" : "no", before, peak, peak - before, kept);
    EXPECT_LE(peak - before - kept, bound);
    EXPECT_TRUE(window.Close());
}

}  // namespace
