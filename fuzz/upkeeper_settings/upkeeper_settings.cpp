// Upkeeper's settings file: any text gives settings, with the service address without a trailing
// "/" and every unusable line described.

#include "Upkeeper/UpkeeperSettings.h"
#include "fuzz/FuzzCheck.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> problems;
    const UpkeeperSettings settings =
        ParseUpkeeperSettings(std::string(reinterpret_cast<const char*>(data), size), "/base", problems);
    FUZZ_CHECK(settings.m_UpdateService.empty() || settings.m_UpdateService.back() != '/');
    return 0;
}
