// update.txt as it comes off the server: any bytes, up to the size limit the
// updater reads. Every key the updater asks for is read as a number.
#include "UpdateInfoText.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    UpdateInfoText::Map info;
    UpdateInfoText::Parse(std::string(reinterpret_cast<const char*>(data), size), info);
    static const char* const keys[] = {"STABLE_GUI_VERSION_U_WIN", "STABLE_GUI_VERSION_L_WIN", "STABLE_PRO_VERSION_U",
                                       "STABLE_PRO_VERSION_L",     "BETA_GUI_VERSION_U_WIN",   "BETA_PRO_VERSION_U"};
    int value = 0;
    for (const char* key : keys)
        UpdateInfoText::ReadNumber(info, key, value);
    for (const auto& entry : info)
        UpdateInfoText::ReadNumber(info, entry.first, value);
    return 0;
}
