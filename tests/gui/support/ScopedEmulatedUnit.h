#pragma once

#include <optional>
#include <string>

#include "ScratchFolder.h"

// For the life of the object the device library talks to an emulated unit
// whose flash lives in a folder of its own (made by the library on first
// use), with the link's waits scaled down so device calls take
// milliseconds. The library's device object is dropped on entry and exit,
// so the unit is read from the environment afresh and nothing carries over
// between tests; the environment is restored at the end.
class ScopedEmulatedUnit {
public:
    static constexpr const char* DEFAULT_TIME_SCALE = "0.02";

    explicit ScopedEmulatedUnit(const char* time_scale = DEFAULT_TIME_SCALE);
    ~ScopedEmulatedUnit();
    ScopedEmulatedUnit(const ScopedEmulatedUnit&) = delete;
    ScopedEmulatedUnit& operator=(const ScopedEmulatedUnit&) = delete;

    // The unit's flash folder.
    const std::string& FlashFolder() const { return m_flash; }

private:
    static std::optional<std::string> Read(const char* name);
    static void Restore(const char* name, const std::optional<std::string>& value);

    ScratchFolder m_scratch;
    std::string m_flash;
    std::optional<std::string> m_unitBefore;
    std::optional<std::string> m_scaleBefore;
};
