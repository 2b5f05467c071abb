#pragma once
// The widget-effect registry: wide names to creators of widget effects (CEffect). Windows take
// their show and hide effects from it by the names their templates give; nothing in the engine
// registers any, so those names attach nothing until the game or a tool registers creators.
//
// Names are kept sorted by their UTF-16 code units (a shorter name before a longer one with the
// same beginning) and found exactly. One registry per process, made empty on first use and kept
// until the process ends. Main thread only.

#include "engine/WChar.h"
#include "engine/gui/CEffect.h"

#include <functional>
#include <map>
#include <vector>

namespace ob::gui
{

class WidgetEffectRegistry
{
public:
    // A new effect each call; null gives none.
    using Creator = std::function<EffectPtr()>;

    static WidgetEffectRegistry& Instance();

    // False, changing nothing, when the name is registered already or the creator is empty (the
    // first registration of a name wins).
    bool Register(const WString& name, Creator creator);
    // False when the name is not registered.
    bool Unregister(const WString& name);
    bool IsRegistered(const WString& name) const;
    // The effect the name's creator makes; null for a name that is not registered.
    EffectPtr Create(const WString& name) const;

    // The registered names in their order.
    std::vector<WString> Names() const;

private:
    std::map<WString, Creator> m_Creators;
};

} // namespace ob::gui
