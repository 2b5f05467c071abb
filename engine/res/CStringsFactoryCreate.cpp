// The strings factory as the application makes it: its look-up logging follows the game
// configuration. Kept apart so that programs that make the factory themselves (the packager, tests)
// do not load the configuration.

#include "engine/core/CGameConfig.h"
#include "engine/res/CStringsFactory.h"

namespace ob::res
{

CStringsFactory::CStringsFactory() : CStringsFactory(ob::core::CGameConfig::Instance().m_Debug > 2) {}

void CStringsFactory::Create()
{
    if (Instance() == nullptr)
        new CStringsFactory();
}

} // namespace ob::res
