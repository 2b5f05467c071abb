#pragma once
// A benchmark's own temporary folder, removed with everything in it when the object goes out of
// scope: the object lives in main, so its lifetime covers the whole run.

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bench
{

class TempFolder
{
public:
    explicit TempFolder(const std::string& prefix)
    {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m_Path = std::filesystem::temp_directory_path() /
                 (prefix + "_" + std::to_string(getpid()) + "_" + std::to_string(stamp));
        std::filesystem::create_directories(m_Path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::string operator/(const std::string& child) const { return (m_Path / child).string(); }

private:
    std::filesystem::path m_Path;
};

} // namespace bench
