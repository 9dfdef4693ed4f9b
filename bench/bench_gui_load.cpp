// LOAD of a full program (six loops filling the sample block) from the
// emulated unit into the composer, the link's waits scaled to almost nothing:
// the device job, which also writes the cache files on its own thread, and
// the hand-over of its samples to the composer. Beside the CPU per megabyte
// it reports the longest time the GUI thread went without handling its
// events (the largest gap between the ticks of a 10 ms timer). The reference
// is the same program read by a plain ZantUSBGetProgram call, with no window
// and no cache.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/timer.h>

#include "CProgramFile.h"
#include "CSampleMemoryAllocator.h"
#include "GUIController.h"
#include "GUIIds.h"
#include "MainFrame.h"
#include "ProTreeUtils.h"
#include "ProgramGridTable.h"
#include "TempPath.h"
#include "USBHandler.h"
#include "ZantGUI.h"
#include "ZantUSB.h"

namespace {

constexpr int PROGRAM = 7;
// Six loops adding up to 351 beat quarters, each at its full buffer.
const stCustomGroup LARGEST{{32, 32, 64, 64, 64, 95}};

uint64_t SampleBytes(const CProgramFile& program)
{
    uint64_t total = 0;
    for (int n = 0; n < 6; ++n) {
        total += uint64_t(program.GetSampleFile(n).m_cInfo.m_dwSampleLength) * 4;
    }
    return total;
}

// Writes the largest program to the unit; returns its sample bytes.
uint64_t SeedLargest()
{
    CProgramFile program(PROGRAM);
    CSampleMemoryAllocator memory(program);
    program.Init(0, LARGEST);
    program.SetLoopGroup(0, LARGEST);
    memory.Alloc(false, false);
    for (int n = 0; n < 6; ++n) {
        CSampleInfo& info = program.GetSampleFile(n).m_cInfo;
        info.m_ucEmpty = 0;
        program.SetSampleEmpty(n, false);
        auto* bytes = reinterpret_cast<uint8_t*>(program.GetSampleFile(n).m_pSampleData);
        for (size_t i = 0; i < size_t(info.m_dwSampleLength) * 4; ++i) {
            bytes[i] = static_cast<uint8_t>((i * 13 + n) % 0xF0);
        }
    }
    const bool sent = ZantUSBSendProgram(program, 63);
    ZantUSBCleanUp();
    return sent ? SampleBytes(program) : 0;
}

void SetCounters(benchmark::State& state, uint64_t bytes)
{
    const double megabytes = double(bytes) * double(state.iterations()) / 1e6;
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    state.counters["cpu_per_MB"] =
        benchmark::Counter(megabytes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

uint64_t g_bytes = 0;

void BM_GetProgramReference(benchmark::State& state)
{
    // As the LOAD's job does: the program's records from the list, its
    // block laid out from them.
    static CProgramFile list[CProgramFile::NUM_PROGRAMS];
    if (!ZantUSBGetProgramList(list)) {
        state.SkipWithError(ZantUSBGetLastError());
        return;
    }
    CProgramFile program = list[PROGRAM];
    CSampleMemoryAllocator memory(program);
    memory.Alloc(false, true);
    for (auto _ : state) {
        if (!ZantUSBGetProgram(PROGRAM, program, 63)) {
            state.SkipWithError(ZantUSBGetLastError());
            return;
        }
    }
    ZantUSBCleanUp();
    SetCounters(state, g_bytes);
}
BENCHMARK(BM_GetProgramReference)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

// The largest gap between the ticks of a 10 ms timer.
class GapTimer : public wxTimer {
public:
    void Notify() override
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_ticked) {
            const double gap = std::chrono::duration<double, std::milli>(now - m_last).count();
            m_largest = std::max(m_largest, gap);
        }
        m_last = now;
        m_ticked = true;
    }
    double m_largest = 0;

private:
    std::chrono::steady_clock::time_point m_last;
    bool m_ticked = false;
};

// Runs the event loop as the main loop would until done() holds.
template <typename Done>
bool RunUntil(Done done, int timeout_ms = 120000)
{
    wxEventLoopBase& loop = *wxEventLoopBase::GetActive();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        while (loop.Pending()) {
            loop.Dispatch();
        }
        wxTheApp->ProcessPendingEvents();
        for (int i = 0; i < 100 && wxTheApp->ProcessIdle(); ++i) {
            wxTheApp->ProcessPendingEvents();
        }
        if (!done()) {
            loop.DispatchTimeout(2);
        }
    }
    return true;
}

void BM_LoadIntoComposer(benchmark::State& state)
{
    wxEventLoopGuarantor guarantee;
    auto* frame = new MainFrame(nullptr, ID_MAINFRAME, ZantGUI::FrameTitle(), wxDefaultPosition, wxSize(900, 600));
    frame->Show(true);
    GUIController& c = *frame->m_controller;
    const bool ready = RunUntil([&] {
        return c.IsStandbyMode() && c.FlashTreeHolds(PROGRAM) && c.m_usbHandler->IsIdle() &&
               c.m_usbHandler->GetCurrent() == nullptr && !c.IsBusy();
    });
    if (!ready) {
        state.SkipWithError("the unit's program list did not arrive");
        frame->Destroy();
        return;
    }
    double largestGap = 0;
    for (auto _ : state) {
        // Every round is a cache miss.
        TempPath::DeleteAll();
        c.m_tempPaths.clear();
        c.SetProgram(nullptr);
        ProTreeUtils(c.m_proBrowser).Init(PROGRAM).Select();
        c.m_focusId = ID_PROBROWSER;
        GapTimer timer;
        timer.Start(10);
        c.DoLOADBUTTONClick();
        const bool loaded = RunUntil([&] { return c.m_gridTable->m_nProgramNumber == PROGRAM && !c.IsBusy(); });
        // A gap that ends with the LOAD shows only at the next tick.
        const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        RunUntil([&] { return std::chrono::steady_clock::now() > settled; });
        timer.Stop();
        if (!loaded) {
            state.SkipWithError("LOAD did not finish");
            break;
        }
        largestGap = std::max(largestGap, timer.m_largest);
    }
    state.counters["max_gui_gap_ms"] = largestGap;
    SetCounters(state, g_bytes);
    frame->Close(true);
    RunUntil([] { return wxTopLevelWindows.IsEmpty(); }, 10000);
}
BENCHMARK(BM_LoadIntoComposer)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);

// A private home, so the run leaves the user's preferences and cache alone,
// and a fresh emulated unit in it.
std::string PrivateFolder()
{
    char pattern[] = "/tmp/vtpro-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir != nullptr ? dir : "";
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string home = PrivateFolder();
    if (home.empty()) {
        return 1;
    }
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("VTPRO_EMULATED_UNIT", (home + "/unit").c_str(), 1);
    setenv("VTPRO_LINK_TIME_SCALE", "0.001", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    g_bytes = SeedLargest();
    if (g_bytes == 0) {
        std::fprintf(stderr, "The emulated unit did not take the program: %s\n", ZantUSBGetLastError());
        return 1;
    }
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        return 1;
    }
    wxTheApp->SetVendorName(wxT("ZantSound"));
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
