#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "CProgramFile.h"
#include "CSampleMemoryAllocator.h"
#include "EmulatedBridge.h"
#include "EmulatedUnit.h"
#include "NoisyBridge.h"
#include "USBBridge.h"
#include "USBDebug.h"
#include "USBDelegate.h"
#include "UnitProgramHandler.h"
#include "VirtualClock.h"

// The device object joined to the emulated unit with its programs, over the
// unit's byte stream, on virtual time.
struct UnitRig {
    // noise_every > 0 flips a bit of every noise_every-th byte on the line.
    explicit UnitRig(long noise_every = 0)
    {
        unit->set_handler(&programs);
        std::unique_ptr<USBBridge> bridge = std::make_unique<EmulatedBridge>(unit, clock);
        if (noise_every > 0) {
            auto noisy = std::make_unique<NoisyBridge>(std::move(bridge), noise_every);
            noise = noisy.get();
            bridge = std::move(noisy);
        }
        device = std::make_unique<USBDelegate>(std::move(bridge), clock);
        device->Open();
    }
    ~UnitRig() { USBDebug_set_flags(0); }

    // What every exported operation does first.
    bool Prepare()
    {
        device->Reset();
        return device->ResetDevice();
    }

    // The PC's frames the unit accepted with this id.
    std::vector<UnitFrame> Accepted(uint8_t id) const
    {
        std::vector<UnitFrame> out;
        for (const UnitFrame& f : unit->accepted()) {
            if (f.id == id) {
                out.push_back(f);
            }
        }
        return out;
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<EmulatedUnit> unit = std::make_shared<EmulatedUnit>();
    UnitProgramHandler programs;
    std::unique_ptr<USBDelegate> device;
    NoisyBridge* noise = nullptr;
};

// A program with its own sample block: loops of the given custom lengths,
// each loop's bytes set by fill(loop, byte index). A loop holds frames[n]
// frames, its whole buffer for FULL, or nothing for 0.
struct ProgramWithSamples {
    static constexpr uint32_t FULL = 0xFFFFFFFF;

    ProgramWithSamples(int number, const stCustomGroup& group, const std::array<uint32_t, 6>& frames,
                       uint8_t (*fill)(int loop, size_t at))
        : program(number), memory(program)
    {
        program.Init(0, group);
        program.SetLoopGroup(0, group);
        memory.Alloc(false, false);
        for (int n = 0; n < 6; ++n) {
            if (frames[n] == 0) {
                continue;
            }
            CSampleInfo& info = program.GetSampleFile(n).m_cInfo;
            info.m_dwSampleLength = frames[n] != FULL ? frames[n] : info.m_dwBufferLength;
            info.m_ucEmpty = 0;
            std::snprintf(info.m_szLoopName, sizeof info.m_szLoopName, "loop %c", 'A' + n);
            program.SetSampleEmpty(n, false);
            uint8_t* bytes = reinterpret_cast<uint8_t*>(program.GetSampleFile(n).m_pSampleData);
            for (size_t i = 0; i < size_t(info.m_dwSampleLength) * 4; ++i) {
                bytes[i] = fill(n, i);
            }
        }
    }

    // A program laid out like this one, its memory ready for a read.
    struct Empty {
        Empty(int number, const stCustomGroup& group) : program(number), memory(program)
        {
            program.Init(0, group);
            program.SetLoopGroup(0, group);
            memory.Alloc(false, false);
            std::memset(program.GetSampleFile(0).m_pSampleData, 0, CSampleMemoryAllocator::BLOCK_BYTES);
        }
        CProgramFile program;
        CSampleMemoryAllocator memory;
    };

    CProgramFile program;
    CSampleMemoryAllocator memory;
};

inline bool SameSamples(const CProgramFile& a, const CProgramFile& b, int n)
{
    const CSampleInfo& ia = a.GetSampleFile(n).m_cInfo;
    const CSampleInfo& ib = b.GetSampleFile(n).m_cInfo;
    return ia.m_dwSampleLength == ib.m_dwSampleLength &&
           std::memcmp(a.GetSampleFile(n).m_pSampleData, b.GetSampleFile(n).m_pSampleData,
                       size_t(ia.m_dwSampleLength) * 4) == 0;
}
