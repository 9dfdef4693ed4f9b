// Building the playlist arranger over three playlists of ten full program
// files each (six loops filling the sample block, about 24 MB a file),
// against decoding the same thirty files completely, as a builder that
// loaded every program with its samples would. Needs a display (the tree
// is a real tree control); scripts/bench.sh provides one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/treectrl.h>

#include "CSampleMemoryAllocator.h"
#include "ProTreeUtils.h"
#include "ZantWAV.h"

namespace {

// PLAYLISTS times PROGRAMS gives the thirty files that BM_BuildArranger expects the tree to count
// and that Files lists.
const int PLAYLISTS = 3;
const int PROGRAMS = 10;

// The playlist root: ten program files written once, hard-linked into the
// other playlists so that the thirty files cost the disk space of ten.
class PlaylistRoot {
public:
    PlaylistRoot()
    {
        // mkdtemp replaces the X's in the buffer itself, so the directory name is copied into
        // m_root before the buffer goes out of scope.
        char pattern[] = "/tmp/vtpro_bench_arranger_XXXXXX";
        m_root = mkdtemp(pattern);
        CProgramFile program;
        // The same group is passed to Init and SetLoopGroup, and its per-loop lengths set each
        // loop's frame count below through SliceFrames.
        const stCustomGroup custom = {{2, 4, 33, 56, 128, 128}};
        program.Init(0, custom);
        program.SetLoopGroup(0, custom);
        CSampleMemoryAllocator allocator(program);
        // The sample block must exist before the loop below writes into each m_pSampleData.
        allocator.Alloc(false, true);
        // A fixed seed, so every run writes the same sample bytes.
        std::mt19937 random(1);
        for (int n = 0; n < CProgramFile::NUM_LOOPS; ++n) {
            CSampleFile& loop = program.GetSampleFile(n);
            loop.m_cInfo.m_ucEmpty = 0;
            loop.m_cInfo.m_dwSampleLength =
                static_cast<uint32_t>(CSampleMemoryAllocator::SliceFrames(custom.lengths[n]));
            // Two shorts per frame, the four bytes per frame that the other benches count.
            for (uint32_t i = 0; i < loop.m_cInfo.m_dwSampleLength * 2; ++i)
                loop.m_pSampleData[i] = static_cast<short>(random());
            program.m_bLoopEmpty[n] = false;
        }
        program.m_bProgramEmpty = false;
        for (int p = 0; p < PLAYLISTS; ++p)
            std::filesystem::create_directories(Folder(p));
        for (int number = 0; number < PROGRAMS; ++number) {
            // The ten files differ only in their program number; all carry the same samples.
            program.SetProgramNumber(number);
            const std::string first = File(0, number);
            // A failed save is only reported here; the arranger bench then fails its program
            // count.
            if (!ZantWAVSaveProgramXML(program, first.c_str()))
                std::fprintf(stderr, "cannot write %s\n", first.c_str());
            for (int p = 1; p < PLAYLISTS; ++p)
                std::filesystem::create_hard_link(first, File(p, number));
        }
        // The block is freed only after all ten files are written, since each save reads it.
        CSampleMemoryAllocator::FreeSampleData(program);
    }
    ~PlaylistRoot() { std::filesystem::remove_all(m_root); }

    const std::string& Root() const { return m_root; }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        for (int p = 0; p < PLAYLISTS; ++p)
            for (int number = 0; number < PROGRAMS; ++number)
                files.push_back(File(p, number));
        return files;
    }

private:
    std::string Folder(int p) const { return m_root + "/Set " + std::to_string(p + 1); }
    std::string File(int p, int number) const
    {
        char name[32];
        // Program number 0 gives "/P-01.vtp" and number 9 gives "/P-10.vtp".
        std::snprintf(name, sizeof name, "/P-%02d.vtp", number + 1);
        return Folder(p) + name;
    }

    std::string m_root;
};

PlaylistRoot* g_root = nullptr;
wxTreeCtrl* g_tree = nullptr;

void BM_BuildArranger(benchmark::State& state)
{
    const wxFileName root = wxFileName::DirName(g_root->Root());
    for (auto _ : state) {
        // A fresh cursor each round, so every iteration rebuilds the tree from the files on disk.
        ProTreeUtils cursor(g_tree);
        cursor.UpdateTree(root);
        // A count other than thirty stops the run instead of timing an incomplete tree.
        if (cursor.Init(g_tree->GetRootItem()).GetProgramCount() != PLAYLISTS * PROGRAMS) {
            state.SkipWithError("the arranger lacks programs");
            break;
        }
    }
}
BENCHMARK(BM_BuildArranger)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: every file loaded with its samples, which then go.
void BM_FullDecodeOfTheSameFiles(benchmark::State& state)
{
    const std::vector<std::string> files = g_root->Files();
    for (auto _ : state) {
        for (const std::string& file : files) {
            CProgramFile program;
            if (!ZantWAVLoadProgramXML(file.c_str(), program)) {
                state.SkipWithError("load failed");
                return;
            }
            // Each program's samples are freed before the next load, so the thirty full blocks do
            // not pile up in memory.
            CSampleMemoryAllocator::FreeSampleData(program);
        }
    }
}
BENCHMARK(BM_FullDecodeOfTheSameFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

class BenchApp : public wxApp {
public:
    bool OnInit() override
    {
        SetVendorName("ZantSound");
        return true;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new BenchApp);
    // CallOnInit runs only if wxEntryStart succeeded.
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "wxWidgets could not start (is there a display?)\n");
        return 1;
    }
    {
        // The root lives in this inner scope, so its destructor removes the directory after the
        // benchmarks and before wxWidgets is cleaned up; g_root is cleared because it points at
        // this local.
        PlaylistRoot root;
        g_root = &root;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "arranger");
        g_tree = new wxTreeCtrl(frame, wxID_ANY);
        benchmark::RunSpecifiedBenchmarks();
        // Deleting the frame also deletes the tree control it parents.
        delete frame;
        g_root = nullptr;
    }
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
