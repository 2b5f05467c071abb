#include "engine/gui/WidgetEffectRegistry.h"

namespace ob::gui
{

WidgetEffectRegistry& WidgetEffectRegistry::Instance()
{
    // Never destroyed: effects made at exit (a window hidden by a static's destructor) still find it.
    static WidgetEffectRegistry* registry = new WidgetEffectRegistry();
    return *registry;
}

bool WidgetEffectRegistry::Register(const WString& name, Creator creator)
{
    if (!creator)
        return false;
    return m_Creators.emplace(name, std::move(creator)).second;
}

bool WidgetEffectRegistry::Unregister(const WString& name)
{
    return m_Creators.erase(name) != 0;
}

bool WidgetEffectRegistry::IsRegistered(const WString& name) const
{
    return m_Creators.count(name) != 0;
}

EffectPtr WidgetEffectRegistry::Create(const WString& name) const
{
    const auto it = m_Creators.find(name);
    if (it == m_Creators.end())
        return {};
    // A copy: the creator may register or unregister names, its own included.
    const Creator creator = it->second;
    return creator();
}

std::vector<WString> WidgetEffectRegistry::Names() const
{
    std::vector<WString> names;
    names.reserve(m_Creators.size());
    for (const auto& entry : m_Creators)
        names.push_back(entry.first);
    return names;
}

} // namespace ob::gui
