#pragma once

// The game's subsystems call each other across a seam: an abstract interface per neighbouring
// subsystem, installed here by the subsystem that implements it. Until one is installed, `Service<I>()`
// answers the interface's inert default (`I::CreateInert()`), so a caller never tests for null and a
// subsystem that has not landed behaves as "nothing there": no tutorial step, no current map, reports
// dropped.
//
// An interface is any class with a virtual destructor and
//     static std::shared_ptr<I> CreateInert();
// Implementations are shared: a caller that keeps the pointer keeps the object alive even if another is
// installed meanwhile. The registry holds its lock only while it looks up or swaps a pointer; it never
// calls into an implementation under it.

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace game
{

class CServiceRegistry
{
public:
    static CServiceRegistry& Instance();

    // Installs `impl` for `I` (null removes it) and answers the one it replaces, if any.
    template <class I> std::shared_ptr<I> Install(std::shared_ptr<I> impl)
    {
        std::shared_ptr<void> previous;
        {
            std::lock_guard lock(m_mutex);
            auto& slot = m_installed[std::type_index(typeid(I))];
            previous = std::exchange(slot, std::move(impl));
        }
        return std::static_pointer_cast<I>(previous);
    }

    // The installed implementation, else the interface's inert default (made once per interface).
    template <class I> std::shared_ptr<I> Get()
    {
        const std::type_index key(typeid(I));
        {
            std::lock_guard lock(m_mutex);
            if (auto it = m_installed.find(key); it != m_installed.end() && it->second)
                return std::static_pointer_cast<I>(it->second);
            if (auto it = m_inert.find(key); it != m_inert.end())
                return std::static_pointer_cast<I>(it->second);
        }
        std::shared_ptr<I> inert = I::CreateInert();
        std::lock_guard lock(m_mutex);
        auto [it, added] = m_inert.emplace(key, inert);
        return std::static_pointer_cast<I>(it->second);
    }

    template <class I> bool IsInstalled()
    {
        std::lock_guard lock(m_mutex);
        auto it = m_installed.find(std::type_index(typeid(I)));
        return it != m_installed.end() && it->second != nullptr;
    }

    // Drops every installed implementation (program shutdown, test isolation). The objects are
    // released after the lock is let go, so their destructors may use the registry.
    void Clear();

private:
    CServiceRegistry() = default;

    std::mutex m_mutex;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_installed;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_inert;
};

template <class I> std::shared_ptr<I> Service()
{
    return CServiceRegistry::Instance().Get<I>();
}

template <class I> std::shared_ptr<I> InstallService(std::shared_ptr<I> impl)
{
    return CServiceRegistry::Instance().Install<I>(std::move(impl));
}

// Installs an implementation for the life of a scope and puts back the one it replaced: recording
// stand-ins in tests, a subsystem's lifetime in the program.
template <class I> class CScopedService
{
public:
    explicit CScopedService(std::shared_ptr<I> impl) : m_previous(InstallService<I>(std::move(impl))) {}
    ~CScopedService() { InstallService<I>(std::move(m_previous)); }
    CScopedService(const CScopedService&) = delete;
    CScopedService& operator=(const CScopedService&) = delete;

private:
    std::shared_ptr<I> m_previous;
};

} // namespace game
