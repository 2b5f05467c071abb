#include "Game/Services/ServiceRegistry.h"

#include <vector>

namespace game
{

CServiceRegistry& CServiceRegistry::Instance()
{
    static CServiceRegistry registry;
    return registry;
}

void CServiceRegistry::Clear()
{
    std::vector<std::shared_ptr<void>> released;
    {
        std::lock_guard lock(m_mutex);
        released.reserve(m_installed.size());
        for (auto& [key, impl] : m_installed)
            released.push_back(std::move(impl));
        m_installed.clear();
    }
}

} // namespace game
