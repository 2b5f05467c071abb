/*
 * Keeps the one table behind the header's templates, indexed by slot number and guarded by one
 * mutex. Declarations and installs fill its entries, Uninstalled reports the gaps, and a Get that
 * finds neither implementation nor double ends in NothingInstalled.
 */
#include "Game/Services/ServiceRegistry.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>

namespace game
{

CServiceRegistry& CServiceRegistry::Instance()
{
    // Built on first call, so declarations running during static initialisation find it ready in
    // whatever order source files initialise.
    static CServiceRegistry registry;
    return registry;
}

size_t CServiceRegistry::NextSlot()
{
    static std::atomic<size_t> next{0};
    // Relaxed order suffices: slot numbers need only be unique, and the table itself is guarded by
    // the mutex.
    return next.fetch_add(1, std::memory_order_relaxed);
}

void CServiceRegistry::SetDoubleReporter(DoubleReporter reporter)
{
    std::lock_guard lock(m_mutex);
    m_DoubleReporter = std::move(reporter);
}

std::string CServiceRegistry::InterfaceName(const std::type_info& type)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the mangled name when demangling fails; free accepts the null left then.
    std::string name = status == 0 && readable != nullptr ? readable : type.name();
    std::free(readable);
    return name;
}

std::vector<std::string> CServiceRegistry::Uninstalled()
{
    std::vector<const std::type_info*> missing;
    {
        std::lock_guard lock(m_mutex);
        for (const Entry& entry : m_slots)
            if (entry.type != nullptr && !entry.installed)
                missing.push_back(entry.type);
    }
    std::vector<std::string> names;
    names.reserve(missing.size());
    for (const std::type_info* type : missing)
        names.push_back(InterfaceName(*type));
    std::sort(names.begin(), names.end());
    return names;
}

void CServiceRegistry::NothingInstalled(const std::type_info& type)
{
    const std::string name = InterfaceName(type);
    DoubleReporter reporter;
    {
        std::lock_guard lock(m_mutex);
        reporter = m_DoubleReporter;
    }
    if (reporter)
        reporter(name);
    std::fprintf(stderr, "Nothing installed for %s: a subsystem was not connected\n", name.c_str());
    std::abort();
}

void CServiceRegistry::Clear()
{
    std::vector<std::shared_ptr<void>> released;
    {
        std::lock_guard lock(m_mutex);
        released.reserve(m_slots.size());
        // Moving leaves null, so declared interfaces count as uninstalled again; types and doubles
        // stay.
        for (Entry& entry : m_slots)
            released.push_back(std::move(entry.installed));
    }
}

} // namespace game
