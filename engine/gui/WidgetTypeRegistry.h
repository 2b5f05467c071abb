#pragma once
// The widget type registry: template element tags name widget types, and the registry turns such a
// name into a new, empty widget of the right class. The engine registers its built-in types during
// the application's Init (RegisterWidgetTypes); the game then replaces "button_widget" and adds its
// own types, so templates can use both.
//
// Names are kept in a Loki association vector sorted by their unsigned bytes and found by halving;
// look-up is exact and case-sensitive. One registry per process, made empty on first use and kept
// until the process ends. Main thread only.

// Loki's headers rely on these without including them.
#include <cstddef>
#include <typeinfo>
#include <utility>

#include "engine/ObString.h"

#include <memory>

#include <loki/AssocVector.h>
#include <loki/Functor.h>
#include <loki/Singleton.h>

namespace ob::gui
{

class CWidget;

// Makes a new widget (reference count 0, empty name, every field at the class's default).
using WidgetCreator = Loki::Functor<CWidget*>;

class CWidgetTypeFactory
{
public:
    // Inserts the pair at its sorted place; false, changing nothing, when the name is registered
    // (the first registration of a name wins).
    bool Register(const ShortString& type, const WidgetCreator& creator);
    // False when the name is not registered.
    bool Unregister(const ShortString& type);
    bool IsRegistered(const ShortString& type) const;
    // A new widget from the name's creator; null for a name that is not registered (callers check
    // IsRegistered first).
    CWidget* CreateObject(const ShortString& type) const;

    size_t Count() const { return m_Creators.size(); }

private:
    // Loki's association vector still asks its comparator and allocator for the member types that
    // C++20 removed from the standard ones.
    struct ByteLess
    {
        using first_argument_type = ShortString;
        using second_argument_type = ShortString;
        using result_type = bool;
        bool operator()(const ShortString& a, const ShortString& b) const { return a.Compare(b) < 0; }
    };
    using Entry = std::pair<ShortString, WidgetCreator>;
    struct EntryAllocator : std::allocator<Entry>
    {
        using reference = Entry&;
        using const_reference = const Entry&;
        using pointer = Entry*;
        using const_pointer = const Entry*;
        template <typename U> struct rebind
        {
            using other = std::allocator<U>;
        };
        EntryAllocator() = default;
        template <typename U> EntryAllocator(const std::allocator<U>&) noexcept {}
    };
    Loki::AssocVector<ShortString, WidgetCreator, ByteLess, EntryAllocator> m_Creators;
};

// Never destroyed: the creators live in Loki's small-object pools, which go before a registry
// destroyed at exit would, and nothing needs the registry gone before the process ends.
using WidgetTypeRegistry = Loki::SingletonHolder<CWidgetTypeFactory, Loki::CreateUsingNew, Loki::NoDestroy>;

// A creator that constructs the class with an empty name.
template <typename T> WidgetCreator MakeWidgetCreator()
{
    return WidgetCreator([]() -> CWidget* { return new T(ShortString()); });
}

// Registers the engine's built-in widget types, in the order of the engine's table.
void RegisterWidgetTypes();

} // namespace ob::gui
