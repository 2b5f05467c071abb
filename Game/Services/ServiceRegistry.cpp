#include "Game/Services/ServiceRegistry.h"

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>

namespace game
{

CServiceRegistry& CServiceRegistry::Instance()
{
    static CServiceRegistry registry;
    return registry;
}

size_t CServiceRegistry::NextSlot()
{
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void CServiceRegistry::SetInertReporter(InertReporter reporter)
{
    std::lock_guard lock(m_mutex);
    m_InertReporter = std::move(reporter);
}

std::string CServiceRegistry::InterfaceName(const std::type_info& type)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : type.name();
    std::free(readable);
    return name;
}

void CServiceRegistry::Clear()
{
    std::vector<std::shared_ptr<void>> released;
    {
        std::lock_guard lock(m_mutex);
        released.reserve(m_slots.size());
        for (Entry& entry : m_slots)
            released.push_back(std::move(entry.installed));
    }
}

} // namespace game
