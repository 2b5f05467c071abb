#include "Upkeeper/UpkeeperSettings.h"

#include "os/folders.h"
#include "os/known_folders.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace
{

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string AgainstFolder(const std::string& folder, const std::string& path)
{
    if (path.empty() || path[0] == '/' || folder.empty())
        return path;
    return os::JoinPaths(folder, path);
}

} // namespace

std::string UpkeeperSettingsPath()
{
    if (const char* path = std::getenv(UpkeeperSettings::kEnvironmentOverride); path && *path)
        return path;
    return os::JoinPaths(os::ExecutableFolder(), UpkeeperSettings::kFileName);
}

UpkeeperSettings ParseUpkeeperSettings(const std::string& text, const std::string& folder,
                                       std::vector<std::string>& problems)
{
    UpkeeperSettings settings;
    std::string publicKey = UpkeeperSettings::kDefaultPublicKey;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        const size_t equals = line.find('=');
        const std::string where = "line " + std::to_string(lineNumber) + " \"" + line + "\"";
        if (equals == std::string::npos)
        {
            problems.push_back(where + ": no \"=\"");
            continue;
        }
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        if (key == "update_service")
        {
            std::string service = value;
            while (!service.empty() && service.back() == '/')
                service.pop_back();
            if (service.rfind("http://", 0) != 0 && service.rfind("https://", 0) != 0)
            {
                problems.push_back(where + ": the update service must be an http or https address");
                continue;
            }
            settings.m_UpdateService = service;
        }
        else if (key == "public_key")
        {
            if (value.empty())
            {
                problems.push_back(where + ": no key file named");
                continue;
            }
            publicKey = value;
        }
        else if (key == "free_space")
        {
            double bytes = 0;
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), bytes);
            if (ec != std::errc() || ptr != value.data() + value.size() || !std::isfinite(bytes) || bytes < 0)
            {
                problems.push_back(where + ": not a number of bytes");
                continue;
            }
            settings.m_FreeSpaceOverride = bytes;
        }
        else if (key == "max_reply_size" || key == "max_package_size" || key == "stall_timeout")
        {
            uint64_t number = 0;
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (ec != std::errc() || ptr != value.data() + value.size() || number == 0 ||
                (key == "stall_timeout" && number > 86400))
            {
                problems.push_back(where + (key == "stall_timeout"
                                                ? ": not a number of seconds from 1 to 86400"
                                                : ": not a positive number of bytes"));
                continue;
            }
            if (key == "max_reply_size")
                settings.m_MaxReplySize = number;
            else if (key == "max_package_size")
                settings.m_MaxPackageSize = number;
            else
                settings.m_StallTimeout = static_cast<long>(number);
        }
        else
        {
            problems.push_back(where + ": unknown key");
        }
    }
    settings.m_PublicKeyFile = AgainstFolder(folder, publicKey);
    return settings;
}
