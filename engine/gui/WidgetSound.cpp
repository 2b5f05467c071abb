#include "engine/gui/WidgetSound.h"

#include "engine/gui/TemplateValues.h"
#include "engine/sound/CAudioManager.h"

namespace ob::gui
{

void PlayWidgetPartSound(const ShortString& name)
{
    if (name.Empty())
        return;
    constexpr float kKeep = -2.0f;
    sound::CAudioManager::Instance()->PlaySound(name, kKeep, kKeep, -2, -2, kKeep);
}

ShortString ReadWidgetSoundName(const core::CSettingsGroup& group, const char* key)
{
    return ShortString(CutTemplateName(group.GetAttributeValue(ShortString(key))));
}

} // namespace ob::gui
