#include "engine/gui/WidgetSound.h"

#include "engine/gui/TemplateValues.h"
#include "engine/sound/CAudioManager.h"

namespace ob::gui
{

void PlayWidgetPartSound(const ShortString& name)
{
    // Sounds go to the manager the application made; a widget never starts the audio device.
    if (name.Empty() || !sound::CAudioManager::Exists())
        return;
    constexpr float kKeep = -2.0f;
    sound::CAudioManager::Instance()->PlaySound(name, kKeep, kKeep, -2, -2, kKeep);
}

ShortString ReadWidgetSoundName(const core::CSettingsGroup& group, const char* key)
{
    return ShortString(CutTemplateName(group.GetAttributeValue(ShortString(key))));
}

} // namespace ob::gui
