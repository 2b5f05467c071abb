#pragma once
// The folder that the packager reads an asset's source files from. Factories that read further
// files while they prepare an asset for packaging (the strings factory's language files) resolve
// relative names against it; the packager sets it for each asset it packs.

#include <string>

namespace ob::res
{

void SetPackagingSourceFolder(std::string folder);
const std::string& PackagingSourceFolder();
// name joined to the folder; an absolute name stays as it is.
std::string PackagingSourcePath(const std::string& name);

} // namespace ob::res
