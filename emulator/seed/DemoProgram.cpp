/*
 * Builds one demo program in memory. It initialises the program with its loop group and a fixed
 * custom group, allocates sample memory, and then renders each DemoLoop into its loop's sample
 * buffer. Each loop's sample info is filled in and the loop is marked non-empty. Build fails, with
 * a text in error, when there are too many loops or a rendered loop does not fit its buffer.
 */
#include "DemoProgram.h"

#include <cstdio>
#include <utility>

namespace {

const stCustomGroup DEFAULT_CUSTOM{{4, 8, 16, 16, 32, 64}};

}  // namespace

DemoProgram::DemoProgram(int number, int loopGroup, double bpm, std::vector<DemoLoop> loops)
    : m_number(number),
      m_loopGroup(loopGroup),
      m_bpm(bpm),
      m_loops(std::move(loops)),
      m_program(number),
      m_memory(m_program)
{}

bool DemoProgram::Build(double audioRate, std::string& error)
{
    if (m_loops.size() > static_cast<size_t>(CProgramFile::NUM_LOOPS)) {
        error = "a demo program has more than six loops";
        return false;
    }
    m_program.Init(m_loopGroup, DEFAULT_CUSTOM);
    m_program.SetLoopGroup(m_loopGroup, DEFAULT_CUSTOM);
    m_memory.Alloc(false, false);
    for (size_t n = 0; n < m_loops.size(); ++n) {
        const DemoLoop& loop = m_loops[n];
        CSampleFile& sample = m_program.GetSampleFile(static_cast<int>(n));
        CSampleInfo& info = sample.m_cInfo;
        // The frame count follows from the loop's beat quarters as set by the loop group. For
        // example, 16 quarters at 120 bpm and 48000 Hz gives 96000 frames.
        uint32_t frames = DemoLoop::FramesFor(info.m_wNumBeatQuarters, m_bpm, audioRate);
        // Render writes frames without bounds checks, so the buffer must exist and hold every
        // frame.
        if (sample.m_pSampleData == nullptr || frames == 0 || frames > info.m_dwBufferLength) {
            error = "loop \"" + loop.name() + "\" does not fit its sample memory";
            return false;
        }
        loop.Render(sample.m_pSampleData, frames, m_bpm, audioRate);
        std::snprintf(info.m_szLoopName, sizeof info.m_szLoopName, "%s", loop.name().c_str());
        info.m_dwSampleLength = frames;
        // The tempo is stored in tenths of a bpm, so 120 bpm becomes 1200.
        info.m_wRecTempo = static_cast<uint16_t>(m_bpm * 10.0);
        info.m_wVolume = static_cast<uint16_t>(loop.volumeStep());
        info.SetMode(loop.mode());
        info.SetAutoPlay(loop.autoPlay());
        info.m_ucEmpty = 0;
        sample.SetDataStartAddress(sample.m_pSampleData);
        m_program.SetSampleEmpty(static_cast<int>(n), false);
    }
    return true;
}
