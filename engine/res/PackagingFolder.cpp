/*
 * Keeps one process-wide source folder and resolves names against the value set last.
 */
#include "engine/res/PackagingFolder.h"

#include "os/folders.h"

namespace ob::res
{

namespace
{
std::string& Folder()
{
    static std::string folder;
    return folder;
}
} // namespace

void SetPackagingSourceFolder(std::string folder)
{
    Folder() = std::move(folder);
}

const std::string& PackagingSourceFolder()
{
    return Folder();
}

std::string PackagingSourcePath(const std::string& nameIn)
{
    std::string name = nameIn;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    // Tested after the slashes are turned, so "\a\b" counts as rooted and comes back as "/a/b",
    // without the folder.
    if (name.empty() || name.front() == '/' || Folder().empty())
        return name;
    return os::JoinPaths(Folder(), name);
}

} // namespace ob::res
