/*
 * Answers standard folder paths from environment variables, with a fallback for those that are
 * unset. Nothing is cached, so a changed variable takes effect at the next call.
 * PrivateRuntimeFolder is the one function here that may create a folder.
 */
#include "os/known_folders.h"

#include "os/folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace os
{

// Unset and empty give the same result, so callers test only for empty.
static std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder()
{
    std::string home = Env("HOME");
    if (home.empty())
    {
        if (const passwd* pw = ::getpwuid(::getuid()))
            home = pw->pw_dir;
    }
    return home;
}

std::string AppDataFolder()
{
    // A relative value is ignored: "data" falls through to the home folder.
    const std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/')
        return xdg;
    return JoinPaths(HomeFolder(), ".local/share");
}

std::string CommonAppDataFolder()
{
    const std::string shared = Env("OB_SHARED_DATA_DIR");
    if (!shared.empty())
        return shared;
    return JoinPaths(ExecutableFolder(), "shared");
}

std::string TempFolder()
{
    const std::string tmp = Env("TMPDIR");
    return tmp.empty() ? std::string("/tmp") : tmp;
}

std::string RuntimeFolder()
{
    const std::string run = Env("XDG_RUNTIME_DIR");
    return run.empty() ? TempFolder() : run;
}

// Does not fall back to TempFolder, which other users can share; callers must handle the empty
// result.
std::string PrivateRuntimeFolder()
{
    const std::string run = Env("XDG_RUNTIME_DIR");
    if (!run.empty() && run.front() == '/' && IsFolder(run))
        return run;
    std::string cache = Env("XDG_CACHE_HOME");
    if (cache.empty() || cache.front() != '/')
    {
        const std::string home = HomeFolder();
        if (home.empty())
            return {};
        cache = JoinPaths(home, ".cache");
    }
    if (!IsFolder(cache) && !CreateFolders(cache, 0700))
        return {};
    return cache;
}

std::string ExecutablePath()
{
    std::string buffer(4096, '\0');
    // readlink adds no terminator, so the count it returns sets the length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return {};
    buffer.resize(static_cast<size_t>(n));
    return buffer;
}

std::string ExecutableFolder()
{
    return ParentFolder(ExecutablePath());
}

} // namespace os
