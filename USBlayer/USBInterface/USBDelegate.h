#pragma once

#include <atomic>
#include <memory>

#include "CProgramFile.h"
#include "USBInterface.h"
#include "stCustomGroup.h"

class CSampleInfo;
class Responder;
class Serialisable;
class USBBridge;
class USBClock;
struct LoaderParams;

// The library's one device object: the link to the unit, what the unit said
// about itself at its last reset, and one blocking method per operation.
// Each method runs one exchange and returns true only when the unit's answer
// came complete; otherwise the last error says why.
class USBDelegate {
public:
    static constexpr int PROGRAMS = CProgramFile::NUM_PROGRAMS;
    static constexpr int TEXT_SIZE = 100;
    static constexpr float DEFAULT_SAMPLE_RATE = 96000.0f;
    // Firmware above this version knows the sample-rate request.
    static constexpr int SAMPLE_RATE_VERSION = 105;

    // Percent of the running operation, read by other threads.
    static std::atomic<int> progress;
    // The cancel request; set from another thread.
    static std::atomic<bool> abort;

    // The real bridge on the production clock.
    USBDelegate();
    USBDelegate(std::unique_ptr<USBBridge> bridge, std::shared_ptr<USBClock> clock);
    virtual ~USBDelegate();
    USBDelegate(const USBDelegate&) = delete;
    USBDelegate& operator=(const USBDelegate&) = delete;

    bool Open();
    bool Close();
    bool Connected() const;
    // The link reset handshake; its outcome shows in the next ResetDevice.
    bool Reset();
    bool GetSoftwareVersion(int& major, int& minor, char*& text);

    bool ResetDevice();
    bool GetSampleRate(float& rate);
    bool GetProgramList(CProgramFile (&list)[PROGRAMS]);
    bool GetProgramInfo(int program, CProgramFile& out, int mask);
    // out's loops must point at sample memory laid out for it beforehand.
    bool GetProgram(int program, CProgramFile& out, int mask);
    bool SendProgram(const CProgramFile& program, int mask);
    bool SetSampleInfo(const CSampleInfo& info);
    bool ProtectProgram(int program, bool protect);
    bool GetProgramProtect(bool (&flags)[PROGRAMS]);
    bool EraseAllPrograms();
    bool EraseProgram(int program);
    bool EraseSample(int program, int loop);
    bool GetFlashUsage(int& percent);
    bool GetCustomLoopGroup(stCustomGroup& group);
    bool SetCustomLoopGroup(const stCustomGroup& group);
    // Loads the firmware file, runs the unit's loader, waits while the unit
    // programs its flash and resets it. True when the unit took the image,
    // even when it did not come back afterwards.
    bool UpgradeFirmware(LoaderParams& params);

    // The cached rate: NaN until the unit reported one.
    float CachedSampleRate() const { return m_sampleRate.load(); }
    USBInterface& Link() { return m_link; }

private:
    // Encodes the request and runs its exchange.
    bool Run(int id, int prog, int seq, Serialisable& payload, Responder& responder);
    // Refuses a program or loop the unit does not have before anything is sent.
    static bool InRange(int program, int loop = 0);

    USBInterface m_link;
    std::atomic<float> m_sampleRate;
    int m_versionMajor = 0;
    int m_versionMinor = 0;
    char m_unitText[TEXT_SIZE] = {};
};
