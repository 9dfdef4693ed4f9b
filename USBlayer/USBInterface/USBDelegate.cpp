/*
 * Gives the application one call per unit operation. Each call builds a request payload and a
 * responder on its stack, and Run encodes the request and lets the link's transact feed the answer
 * frames to the responder. The answers land through serialisables in the caller's storage or in
 * the delegate's version fields, unit text and cached rate. ResetDevice fills the version fields
 * that GetSampleRate checks before it asks the unit, and UpgradeFirmware ends with a reset that
 * reads all three again.
 */
#include "USBDelegate.h"

#include <cmath>
#include <limits>

#include "ByteSerialisable.h"
#include "CProgramFile.h"
#include "CSampleInfo.h"
#include "CustomGroupSerialisable.h"
#include "EraseAllProgramsResponder.h"
#include "EraseProgramResponder.h"
#include "EraseSampleResponder.h"
#include "GetCustomLoopGroupResponder.h"
#include "GetFlashUsageResponder.h"
#include "GetProgramInfoResponder.h"
#include "GetProgramListResponder.h"
#include "GetProgramProtectResponder.h"
#include "GetProgramResponder.h"
#include "GetSampleRateResponder.h"
#include "LoaderFileSerialisable.h"
#include "LoaderParams.h"
#include "NullSerialisable.h"
#include "ProgramFileSerialisable.h"
#include "ProgramListSerialisable.h"
#include "ProgramProtectSerialisable.h"
#include "ProtectProgramResponder.h"
#include "ResetDeviceResponder.h"
#include "ResetDeviceSerialisable.h"
#include "SampleInfoSerialisable.h"
#include "SampleRateSerialisable.h"
#include "SendProgramResponder.h"
#include "SetCustomLoopGroupResponder.h"
#include "SetSampleInfoResponder.h"
#include "UpgradeFirmwareResponder.h"
#include "USBBridge.h"
#include "USBClock.h"
#include "USBErrors.h"
#include "USBMessageTable.h"

// Shared by every delegate in the process. Progress is also written by responders such as
// SendProgramResponder.
std::atomic<int> USBDelegate::progress{0};
std::atomic<bool> USBDelegate::abort{false};

// A NaN rate means the unit has not yet reported one.
USBDelegate::USBDelegate() : m_sampleRate(std::numeric_limits<float>::quiet_NaN()) {}

// The link takes ownership of the bridge and shares the clock.
USBDelegate::USBDelegate(std::unique_ptr<USBBridge> bridge, std::shared_ptr<USBClock> clock)
    : m_link(std::move(bridge), std::move(clock)), m_sampleRate(std::numeric_limits<float>::quiet_NaN())
{}

USBDelegate::~USBDelegate()
{
    // Any close failure is dropped.
    Close();
}

bool USBDelegate::Open()
{
    return m_link.open() == 0;
}

bool USBDelegate::Close()
{
    return m_link.close() == 0;
}

bool USBDelegate::Connected() const
{
    return m_link.is_open;
}

// The interface reset's result is ignored, so this always answers true.
bool USBDelegate::Reset()
{
    m_link.reset_interface();
    progress = 0;
    return true;
}

// text points into the delegate's own buffer, filled by the last ResetDevice. It stays valid only
// while the delegate lives.
bool USBDelegate::GetSoftwareVersion(int& major, int& minor, char*& text)
{
    major = m_versionMajor;
    minor = m_versionMinor;
    text = m_unitText;
    return true;
}

bool USBDelegate::Run(int id, int prog, int seq, Serialisable& payload, Responder& responder)
{
    // If encoding fails, no exchange is started. Success means transact returned exactly 0.
    if (m_link.encode(id, prog, seq, payload, false) < 0) {
        return false;
    }
    return m_link.transact(responder) == 0;
}

bool USBDelegate::InRange(int program, int loop)
{
    // Calls made with the program alone leave loop at its default.
    if (program < 0 || program >= PROGRAMS || loop < 0 || loop >= CProgramFile::NUM_LOOPS) {
        USB_ERROR(BAD_PROGRAM_NUMBER);
        return false;
    }
    return true;
}

bool USBDelegate::ResetDevice()
{
    // Progress is set to 1 to mark the reset as under way.
    progress = 1;
    ResetDeviceSerialisable text(m_unitText);
    ResetDeviceResponder responder(&m_versionMajor, &m_versionMinor, &text);
    if (!Run(REQ_USB_RESET, 0, 0, Serialisable::Null, responder)) {
        return false;
    }
    // The version must be known first, because it decides whether the unit is asked for its rate.
    // ResetDevice's result is the rate call's result, so a failed rate query counts as a failed
    // reset.
    float rate = 0;
    return GetSampleRate(rate);
}

bool USBDelegate::GetSampleRate(float& rate)
{
    bool ok = true;
    // Units at or below SAMPLE_RATE_VERSION are never asked. A failed query leaves the cache NaN,
    // so the next call asks again.
    if (std::isnan(m_sampleRate.load()) && m_versionMajor > SAMPLE_RATE_VERSION) {
        float received = std::numeric_limits<float>::quiet_NaN();
        SampleRateSerialisable answer(&received);
        GetSampleRateResponder responder(&answer);
        ok = Run(REQ_UNIT_SAMPLE_RATE, 0, 0, Serialisable::Null, responder);
        if (ok) {
            m_sampleRate = received;
        }
    }
    const float cached = m_sampleRate.load();
    // While nothing is cached, callers get DEFAULT_SAMPLE_RATE, even when the call answers false.
    rate = std::isnan(cached) ? DEFAULT_SAMPLE_RATE : cached;
    return ok;
}

bool USBDelegate::GetProgramList(CProgramFile (&list)[PROGRAMS])
{
    // The reader empties every entry before the request goes out, so a failed exchange leaves an
    // empty or partly filled list.
    ProgramListSerialisable answer(list);
    GetProgramListResponder responder(&answer);
    return Run(REQ_FULL_PROGRAM_INFO_LIST, 0, 0, Serialisable::Null, responder);
}

bool USBDelegate::GetProgramInfo(int program, CProgramFile& out, int mask)
{
    if (!InRange(program)) {
        return false;
    }
    // The mask travels as a one-byte payload, and the program number goes in Prog.
    ByteSerialisable request(mask);
    // Without data, only the loop records are read.
    ProgramFileSerialisable answer(&out, mask, false);
    GetProgramInfoResponder responder(&answer);
    return Run(REQ_SINGLE_PROGRAM_INFO, program, 0, request, responder);
}

bool USBDelegate::GetProgram(int program, CProgramFile& out, int mask)
{
    if (!InRange(program)) {
        return false;
    }
    ByteSerialisable request(mask);
    // With data, the sample bytes go into the slices the loops already point at.
    ProgramFileSerialisable answer(&out, mask, true);
    GetProgramResponder responder(&answer);
    return Run(REQ_GET_SINGLE_PROGRAM, program, 0, request, responder);
}

bool USBDelegate::SendProgram(const CProgramFile& program, int mask)
{
    if (!InRange(program.m_nProgramNumber)) {
        return false;
    }
    // The transfer is both the request's payload, carrying the records, and the sender of every
    // data packet after it.
    ProgramFileSerialisable transfer(&m_link, &program, mask);
    SendProgramResponder responder(&transfer);
    return Run(REQ_PUT_SINGLE_PROGRAM, program.m_nProgramNumber, 0, transfer, responder);
}

bool USBDelegate::SetSampleInfo(const CSampleInfo& info)
{
    if (!InRange(info.m_wProgram, info.m_wID)) {
        return false;
    }
    SampleInfoSerialisable record(&info);
    SetSampleInfoResponder responder(&record);
    // The loop number rides in Seq, and the record is both the request payload and the answer's
    // target.
    return Run(REQ_PUT_SINGLE_SAMPLE_INFO, info.m_wProgram, info.m_wID, record, responder);
}

bool USBDelegate::ProtectProgram(int program, bool protect)
{
    if (!InRange(program)) {
        return false;
    }
    ProtectProgramResponder responder;
    // The protect flag goes in Seq as 1 or 0.
    return Run(REQ_PROGRAM_PROTECT, program, protect ? 1 : 0, Serialisable::Null, responder);
}

bool USBDelegate::GetProgramProtect(bool (&flags)[PROGRAMS])
{
    // The flags change only when the answer's bitmap length is accepted.
    ProgramProtectSerialisable answer(&flags);
    GetProgramProtectResponder responder(&answer);
    return Run(REQ_GET_ALL_PROGRAM_PROTECT, 0, 0, Serialisable::Null, responder);
}

bool USBDelegate::EraseAllPrograms()
{
    EraseAllProgramsResponder responder;
    return Run(REQ_ERASE_ALL, 0, 0, Serialisable::Null, responder);
}

bool USBDelegate::EraseProgram(int program)
{
    if (!InRange(program)) {
        return false;
    }
    EraseProgramResponder responder;
    return Run(REQ_ERASE_PROGRAM, program, 0, Serialisable::Null, responder);
}

bool USBDelegate::EraseSample(int program, int loop)
{
    if (!InRange(program, loop)) {
        return false;
    }
    EraseSampleResponder responder;
    return Run(REQ_ERASE_SAMPLE, program, loop, Serialisable::Null, responder);
}

bool USBDelegate::GetFlashUsage(int& percent)
{
    GetFlashUsageResponder responder(&percent);
    return Run(REQ_FLASH_USAGE_PERCENT, 0, 0, Serialisable::Null, responder);
}

bool USBDelegate::GetCustomLoopGroup(stCustomGroup& group)
{
    // A null source means this reader writes nothing; the set call below passes only a source.
    CustomGroupSerialisable answer(&group, nullptr);
    GetCustomLoopGroupResponder responder(&answer);
    return Run(REQ_CUSTOM_GROUP_GET, 0, 0, Serialisable::Null, responder);
}

bool USBDelegate::SetCustomLoopGroup(const stCustomGroup& group)
{
    CustomGroupSerialisable request(nullptr, &group);
    SetCustomLoopGroupResponder responder;
    return Run(REQ_CUSTOM_GROUP_SET, 0, 0, request, responder);
}

namespace {
// The unit programs its flash before it answers again.
constexpr int PROGRAMMING_WAIT_MS = 5000;
// Checked against the loader file's sector mask when the erase step has failed.
constexpr uint32_t BOOT_SECTOR_BIT = 0x2;
}  // namespace

bool USBDelegate::UpgradeFirmware(LoaderParams& params)
{
    LoaderFileSerialisable loader(params);
    loader.SetStage(USB_START_SOFTWARE_LOADER);
    bool ok = false;
    // If the loader request cannot be encoded, ok stays false and the failure messages below are
    // chosen.
    if (m_link.encode(REQ_LOADER, USB_START_SOFTWARE_LOADER, 0, loader, false) >= 0) {
        UpgradeFirmwareResponder responder(&m_link, &loader, USB_START_SOFTWARE_LOADER);
        ok = m_link.transact(responder) == 0;
    }
    if (ok) {
        loader.message_callback("Programming Flash...");
        // The wait goes through the link's clock, so a scaled clock shortens it.
        m_link.clock().sleep_ms(PROGRAMMING_WAIT_MS);
        loader.progress_callback(94);
        loader.message_callback("Resetting device...");
        bool back = false;
        // ResetDevice reads the version, the unit text and the rate again after the new firmware
        // starts.
        if (m_link.reset_interface() == 0) {
            loader.progress_callback(97);
            back = ResetDevice();
        }
        if (back) {
            // While the unit never reported a rate, the one every caller assumes.
            const float cached = m_sampleRate.load();
            const float rate = std::isnan(cached) ? DEFAULT_SAMPLE_RATE : cached;
            loader.message_callback("Found unit: %s", m_unitText);
            loader.message_callback("Sample rate = %.1f", static_cast<double>(rate));
            loader.progress_callback(100);
        } else {
            loader.message_callback("Failed to reset unit: interrupt power to reset manually");
        }
    } else if (USBErrors_get_error() == LOADER_ERASE_FLASH_SECTOR_RESP &&
               (loader.File().SectorMask() & BOOT_SECTOR_BIT) != 0) {
        loader.message_callback("Failed to upgrade, invoke test mode to upgrade boot image");
    } else {
        loader.message_callback("Failed to upgrade unit");
    }
    // The done callback runs on every path. ok reflects the loader exchange, so a unit that does
    // not come back afterwards still reports true.
    if (params.done != nullptr) {
        params.done(params.doneUser, ok);
    }
    return ok;
}
