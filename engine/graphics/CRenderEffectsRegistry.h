#pragma once
// ob::graphics::CRenderEffectsRegistry: the effect classes by registry name, and the effect
// descriptions of "properties/render_effects.xml" by id, read once at the first use. CreateControl
// builds a configured control for an id; widget templates ("render_effect"), scene objects and
// composite effects all go through it. One per process, never destroyed. Main thread only.

#include "engine/ObString.h"
#include "engine/core/CSettingsGroup.h"

#include <functional>
#include <map>
#include <vector>

namespace ob::fs
{
class CPath;
}

namespace ob::graphics
{

class CRenderPipelineControl;

class CRenderEffectsRegistry
{
public:
    using Creator = std::function<CRenderPipelineControl*()>;

    // The process-wide registry; the first call registers the classes and reads the file.
    static CRenderEffectsRegistry& Instance();
    // Tests put a registry of their own in place (null restores the process-wide one); answers the
    // previous replacement.
    static CRenderEffectsRegistry* ReplaceInstance(CRenderEffectsRegistry* registry);

    // The ten classes and no effect.
    CRenderEffectsRegistry();

    // A new control configured from the description of id, owned by the caller; null, after a line
    // on channel "graphics", when the id or its class is unknown, or when the id is already being
    // built (a composite that lists itself, directly or through others).
    CRenderPipelineControl* CreateControl(const ShortString& id);

    // Reads a file of effect descriptions; later ids replace earlier ones.
    void LoadEffects(const fs::CPath& path);
    void ReadEffectGroup(const core::CSettingsGroup& group);
    void RegisterEffect(const core::CSettingsGroup& element);

    // The stored description of id, or null.
    const core::CSettingsGroup* FindEffect(const ShortString& id) const;

    struct Less
    {
        bool operator()(const ShortString& a, const ShortString& b) const;
    };
    std::map<ShortString, Creator, Less> m_Classes;
    std::map<ShortString, core::SettingsGroupPtr, Less> m_Effects;

private:
    // Ids whose controls are being built, innermost last.
    std::vector<ShortString> m_Building;
};

} // namespace ob::graphics
