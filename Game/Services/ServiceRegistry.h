#pragma once

// The game's subsystems call each other across a seam: an abstract interface per neighbouring
// subsystem, installed here by the subsystem that implements it. The game program installs every
// interface before its first frame; the start-up check (`Uninstalled`) names any it missed.
//
// An interface is any class with a virtual destructor that declares itself to the registry:
//     inline static const CServiceDeclaration<I> kServiceDeclaration{};
// so the registry knows it from the program's start, not only once it is asked for. Its
//     static std::shared_ptr<I> CreateDouble();
// is the test double that answers "nothing there"; it is built into the tests only (testing/services),
// which register the doubles with `SetDouble`. Implementations are shared: a caller that keeps the
// pointer keeps the object alive even if another is installed meanwhile. The registry holds its lock
// only while it looks up or swaps a pointer; it never calls into an implementation under it.
//
// Asking for an interface that has neither an implementation nor a double is a missing connection:
// it is reported by name and the program stops, rather than running on a null answer.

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

    // The installed implementation, else the interface's test double (made once per interface).
    template <class I> std::shared_ptr<I> Get()
    {
        const size_t slot = SlotOf<I>();
        DoubleMaker make;
        {
            std::lock_guard lock(m_mutex);
            if (slot < m_slots.size())
            {
                const Entry& entry = m_slots[slot];
                if (entry.installed)
                    return std::static_pointer_cast<I>(entry.installed);
                if (entry.double_)
                    return std::static_pointer_cast<I>(entry.double_);
                make = entry.makeDouble;
            }
        }
        if (!make)
            NothingInstalled(typeid(I));
        std::shared_ptr<void> made = make();
        std::shared_ptr<void> answer;
        DoubleReporter reporter;
        {
            std::lock_guard lock(m_mutex);
            Entry& entry = At(slot);
            if (!entry.double_)
            {
                entry.double_ = std::move(made);
                reporter = m_DoubleReporter;
            }
            answer = entry.double_;
        }
        // Once per interface: only the call that stored the double reports it.
        if (reporter)
            reporter(InterfaceName(typeid(I)));
        return std::static_pointer_cast<I>(answer);
    }

    // The test double `Get` answers while nothing is installed (tests only; the game has none).
    template <class I> void SetDouble(std::function<std::shared_ptr<I>()> make)
    {
        const size_t slot = SlotOf<I>();
        std::lock_guard lock(m_mutex);
        Entry& entry = At(slot);
        entry.makeDouble = [make = std::move(make)]() -> std::shared_ptr<void> { return make(); };
    }

    // Called, outside the registry's lock, with the interface's name the first time an interface
    // answers its test double, and with the name of one asked for with neither an implementation nor
    // a double, just before the program stops. Null stops the reports.
    using DoubleReporter = std::function<void(const std::string& interfaceName)>;
    void SetDoubleReporter(DoubleReporter reporter);

    // Records an interface by its declaration (`CServiceDeclaration`), before anything asks for it.
    template <class I> void Declare()
    {
        const size_t slot = SlotOf<I>();
        std::lock_guard lock(m_mutex);
        At(slot).type = &typeid(I);
    }
    // The names of the declared interfaces that have no implementation installed, sorted.
    std::vector<std::string> Uninstalled();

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
    using DoubleMaker = std::function<std::shared_ptr<void>()>;
    struct Entry
    {
        const std::type_info* type = nullptr; // null until declared or given a double
        std::shared_ptr<void> installed;
        DoubleMaker makeDouble;
        std::shared_ptr<void> double_;
    };

    CServiceRegistry() = default;
    [[noreturn]] void NothingInstalled(const std::type_info& type);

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
    DoubleReporter m_DoubleReporter;
};

// An interface's member `inline static const CServiceDeclaration<I> kServiceDeclaration{};` makes
// it known to the registry as the program starts, in every program that holds code using it.
template <class I> struct CServiceDeclaration
{
    CServiceDeclaration() { CServiceRegistry::Instance().Declare<I>(); }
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
