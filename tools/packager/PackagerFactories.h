#pragma once
// The factories the packager program packs with: every engine factory whose assets ship in
// packages. Each factory registers its type names with the resource manager when it is made.

#include "engine/res/CResourceFactory.h"

#include <memory>
#include <vector>

namespace ob::tools
{

std::vector<std::unique_ptr<ob::res::CResourceFactory>> CreatePackagerFactories();

} // namespace ob::tools
