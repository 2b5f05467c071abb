/*
 * Turns effect descriptions read from XML into render pipeline controls. Loading walks the
 * settings tree and stores a copy of each effect element by id; CreateControl later looks up that
 * id, finds the creator for the element's class name and lets the new control read its settings
 * from the stored copy. The class table is filled in the constructor, so a registry can be loaded
 * as soon as it exists.
 */
#include "engine/graphics/CRenderEffectsRegistry.h"

#include "engine/diag/CLog.h"
#include "engine/fs/CPath.h"
#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/graphics/RenderEffects.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cstring>

namespace ob::graphics
{

namespace
{

constexpr const char* kEffectsFile = "properties/render_effects.xml";

CRenderEffectsRegistry* g_Replacement = nullptr;

template <typename T> CRenderEffectsRegistry::Creator MakeCreator()
{
    return [] { return static_cast<CRenderPipelineControl*>(new T()); };
}

} // namespace

// Bytewise order, case-sensitive, with a shared prefix decided by length: "shadow" sorts before
// "shadow2". Both maps need this to stay a strict ordering, and CreateControl relies on it to test
// ids for equality.
bool CRenderEffectsRegistry::Less::operator()(const ShortString& a, const ShortString& b) const
{
    const size_t n = std::min<size_t>(a.Length(), b.Length());
    const int c = std::memcmp(a.c_str(), b.c_str(), n);
    return c != 0 ? c < 0 : a.Length() < b.Length();
}

CRenderEffectsRegistry& CRenderEffectsRegistry::Instance()
{
    if (g_Replacement != nullptr)
        return *g_Replacement;
    // Built and loaded on the first call made while no replacement is set, then kept for the rest
    // of the process.
    static CRenderEffectsRegistry* registry = []
    {
        auto* r = new CRenderEffectsRegistry();
        r->LoadEffects(fs::CPath::FromUtf8(kEffectsFile));
        return r;
    }();
    return *registry;
}

// Returns the previous replacement, or null if there was none, so a caller can restore it
// afterwards. Passing null brings the default registry back. Neither registry is deleted here.
CRenderEffectsRegistry* CRenderEffectsRegistry::ReplaceInstance(CRenderEffectsRegistry* registry)
{
    CRenderEffectsRegistry* old = g_Replacement;
    g_Replacement = registry;
    return old;
}

CRenderEffectsRegistry::CRenderEffectsRegistry()
{
    m_Classes[ShortString("basic")] = MakeCreator<CRenderPipelineControl>();
    m_Classes[ShortString("colorize")] = MakeCreator<CColorizeEffect>();
    m_Classes[ShortString("grayscale")] = MakeCreator<CGrayscaleEffect>();
    m_Classes[ShortString("saturation")] = MakeCreator<CSaturationEffect>();
    m_Classes[ShortString("gaussian_blur")] = MakeCreator<CGaussianBlurEffect>();
    m_Classes[ShortString("outline")] = MakeCreator<COutlineEffect>();
    m_Classes[ShortString("shadow")] = MakeCreator<CShadowEffect>();
    m_Classes[ShortString("blurred_shadow")] = MakeCreator<CBlurredShadowEffect>();
    m_Classes[ShortString("render_mask")] = MakeCreator<CRenderMaskEffect>();
    m_Classes[ShortString("composite")] = MakeCreator<CCompositeEffect>();
}

void CRenderEffectsRegistry::LoadEffects(const fs::CPath& path)
{
    core::CSettingsGroup root;
    const core::CSettingsGroup* effects = nullptr;
    if (root.LoadXml(path))
        effects = root.FindGroup(ShortString("RenderEffects"));
    // An unreadable file and a missing "RenderEffects" group both end here, leaving effects
    // registered earlier in place.
    if (effects == nullptr)
    {
        diag::CLog::Instance().Write("graphics", 2, "Can not load effects from '%s'", path.ToUtf8().c_str());
        return;
    }
    ReadEffectGroup(*effects);
}

// Groups may nest to any depth but add nothing to an id: effects from all of them land in one map.
// Elements with other names are skipped.
void CRenderEffectsRegistry::ReadEffectGroup(const core::CSettingsGroup& group)
{
    for (const core::SettingsGroupPtr& child : group.GetChildren())
    {
        if (child->GetName().Equals(ShortString("effect")))
            RegisterEffect(*child);
        else if (child->GetName().Equals(ShortString("group")))
            ReadEffectGroup(*child);
    }
}

void CRenderEffectsRegistry::RegisterEffect(const core::CSettingsGroup& element)
{
    const ShortString id = element.GetFixedString(ShortString("id"));
    if (id.Length() == 0)
        return;
    // The element belongs to a tree that LoadEffects destroys on return, so the registry must hold
    // its own copy. A repeated id replaces the earlier description.
    auto copy = boost::make_shared<core::CSettingsGroup>();
    element.Clone(*copy);
    m_Effects[id] = copy;
}

const core::CSettingsGroup* CRenderEffectsRegistry::FindEffect(const ShortString& id) const
{
    auto it = m_Effects.find(id);
    return it != m_Effects.end() ? it->second.get() : nullptr;
}

// Returns null, after logging, for an unknown id, an unknown class or an effect that contains
// itself. The registry keeps no pointer to the control it returns.
CRenderPipelineControl* CRenderEffectsRegistry::CreateControl(const ShortString& id)
{
    auto effect = m_Effects.find(id);
    if (effect == m_Effects.end())
    {
        diag::CLog::Instance().Write("graphics", 2, "Can not find effect '%s'", id.c_str());
        return nullptr;
    }
    // m_Building holds the ids whose settings are being read now. If reading "a" asks for "b" and
    // that asks for "a" again, the list is a, b and the third call stops here instead of recursing
    // without end.
    for (const ShortString& building : m_Building)
        if (!Less()(building, id) && !Less()(id, building))
        {
            diag::CLog::Instance().Write("graphics", 2, "Effect '%s' contains itself", id.c_str());
            return nullptr;
        }
    // Keep the description alive even if a nested read were to replace it.
    const core::SettingsGroupPtr desc = effect->second;
    const ShortString className = desc->GetFixedString(ShortString("class"));
    auto cls = m_Classes.find(className);
    if (cls == m_Classes.end())
    {
        diag::CLog::Instance().Write("graphics", 2, "Can not find class '%s' for effect '%s'",
                                     className.c_str(), id.c_str());
        return nullptr;
    }
    CRenderPipelineControl* control = cls->second();
    // The id must be on the list before ReadSettings, which may come back into CreateControl, and
    // off it afterwards so the same effect can be created again.
    m_Building.push_back(id);
    control->ReadSettings(*desc);
    m_Building.pop_back();
    return control;
}

} // namespace ob::graphics
