/*
 * Points the device library at a flash folder inside its own scratch folder and sets the link's
 * time scale through environment variables, saving their earlier values.
 */
#include "ScopedEmulatedUnit.h"

#include <cstdlib>

#include "ZantUSB.h"

namespace {

const char* const UNIT_VARIABLE = "VTPRO_EMULATED_UNIT";
const char* const SCALE_VARIABLE = "VTPRO_LINK_TIME_SCALE";

}  // namespace

// m_scratch is declared before m_flash, so it already exists when its path is read here.
ScopedEmulatedUnit::ScopedEmulatedUnit(const char* time_scale)
    : m_flash(std::string(m_scratch.Path("unit").fn_str())),
      m_unitBefore(Read(UNIT_VARIABLE)),
      m_scaleBefore(Read(SCALE_VARIABLE))
{
    // Drops the library's device first, so its next use reads the new variables.
    ZantUSBCleanUp();
    setenv(UNIT_VARIABLE, m_flash.c_str(), 1);
    setenv(SCALE_VARIABLE, time_scale, 1);
}

ScopedEmulatedUnit::~ScopedEmulatedUnit()
{
    ZantUSBCleanUp();
    // A variable that was unset before is unset again, not set to empty.
    Restore(UNIT_VARIABLE, m_unitBefore);
    Restore(SCALE_VARIABLE, m_scaleBefore);
}

std::optional<std::string> ScopedEmulatedUnit::Read(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void ScopedEmulatedUnit::Restore(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}
