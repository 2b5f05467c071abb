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
//
// The game program sets an inert reporter: an inert answer there is a connection that is missing,
// so the first one of each interface is reported with the interface's name. Unit tests set none.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace game
{

class CServiceRegistry
{
public:
    static CServiceRegistry& Instance();

    // Installs `impl` for `I` (null removes it) and answers the one it replaces, if any.
    template <class I> std::shared_ptr<I> Install(std::shared_ptr<I> impl)
    {
        const size_t slot = SlotOf<I>();
        std::shared_ptr<void> previous;
        {
            std::lock_guard lock(m_mutex);
            previous = std::exchange(At(slot).installed, std::move(impl));
        }
        return std::static_pointer_cast<I>(previous);
    }

    // The installed implementation, else the interface's inert default (made once per interface).
    template <class I> std::shared_ptr<I> Get()
    {
        const size_t slot = SlotOf<I>();
        {
            std::lock_guard lock(m_mutex);
            if (slot < m_slots.size())
            {
                const Entry& entry = m_slots[slot];
                if (entry.installed)
                    return std::static_pointer_cast<I>(entry.installed);
                if (entry.inert)
                    return std::static_pointer_cast<I>(entry.inert);
            }
        }
        std::shared_ptr<I> inert = I::CreateInert();
        std::shared_ptr<void> answer;
        InertReporter reporter;
        {
            std::lock_guard lock(m_mutex);
            Entry& entry = At(slot);
            if (!entry.inert)
            {
                entry.inert = std::move(inert);
                reporter = m_InertReporter;
            }
            answer = entry.inert;
        }
        // Once per interface: only the call that stored the default reports it.
        if (reporter)
            reporter(InterfaceName(typeid(I)));
        return std::static_pointer_cast<I>(answer);
    }

    // Called, outside the registry's lock, with the interface's name the first time an interface
    // answers its inert default. Null stops the reports.
    using InertReporter = std::function<void(const std::string& interfaceName)>;
    void SetInertReporter(InertReporter reporter);

    // The readable name of an interface's type ("game::IGameClock").
    static std::string InterfaceName(const std::type_info& type);

    template <class I> bool IsInstalled()
    {
        const size_t slot = SlotOf<I>();
        std::lock_guard lock(m_mutex);
        return slot < m_slots.size() && m_slots[slot].installed != nullptr;
    }

    // Drops every installed implementation (program shutdown, test isolation). The objects are
    // released after the lock is let go, so their destructors may use the registry.
    void Clear();

private:
    struct Entry
    {
        std::shared_ptr<void> installed;
        std::shared_ptr<void> inert;
    };

    CServiceRegistry() = default;

    // Each interface gets a slot number on first use: look-ups are on hot paths (every game event
    // asks for its sinks), and hashing the type's name each time cost more than the work behind it.
    static size_t NextSlot();
    template <class I> static size_t SlotOf()
    {
        static const size_t slot = NextSlot();
        return slot;
    }
    // Under the lock.
    Entry& At(size_t slot)
    {
        if (slot >= m_slots.size())
            m_slots.resize(slot + 1);
        return m_slots[slot];
    }

    std::mutex m_mutex;
    std::vector<Entry> m_slots;
    InertReporter m_InertReporter;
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
