#include "tools/packager/PackagerFactories.h"

#include "engine/res/CImageDescFactory.h"

namespace ob::tools {

std::vector<std::unique_ptr<ob::res::CResourceFactory>> CreatePackagerFactories()
{
    std::vector<std::unique_ptr<ob::res::CResourceFactory>> factories;
    // Each factory library adds its factory here as it joins the engine.
    factories.push_back(std::make_unique<ob::res::CImageDescFactory>());
    return factories;
}

} // namespace ob::tools
