#include "tools/packager/PackagerFactories.h"

namespace ob::tools {

std::vector<std::unique_ptr<ob::res::CResourceFactory>> CreatePackagerFactories()
{
    std::vector<std::unique_ptr<ob::res::CResourceFactory>> factories;
    // Each factory library adds its factory here as it joins the engine.
    return factories;
}

} // namespace ob::tools
