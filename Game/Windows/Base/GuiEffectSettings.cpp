/*
 * Reads the window effect values out of a settings tree and keeps one process-wide copy. The copy
 * sits in an optional that starts empty: the first Get fills it from the file, while an earlier
 * Set fills it and so keeps the file from being read. ReadGuiEffectSettings touches no shared
 * state and works on whatever root it is given.
 */
#include "Game/Windows/Base/GuiEffectSettings.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/fs/CPath.h"

#include <optional>

namespace game
{

namespace
{

std::optional<GuiEffectSettings>& Stored()
{
    static std::optional<GuiEffectSettings> settings;
    return settings;
}

} // namespace

GuiEffectSettings ReadGuiEffectSettings(const ob::core::CSettingsGroup& root)
{
    GuiEffectSettings settings;
    const ob::core::CSettingsGroup* effects = root.FindGroup(ob::ShortString("gui_effects"));
    const ob::core::CSettingsGroup* dialog =
        effects != nullptr ? effects->FindGroup(ob::ShortString("dialog_window_effect")) : nullptr;
    if (dialog == nullptr)
        return settings;
    settings.maxScale = dialog->GetFloat(ob::ShortString("max_scale"));
    settings.stretchTime = dialog->GetAttributeInt(ob::ShortString("stretch_time"));
    settings.stretchedPause = dialog->GetAttributeInt(ob::ShortString("stretched_pause"));
    settings.shrinkTime = dialog->GetAttributeInt(ob::ShortString("shrink_time"));
    settings.alphaTime = dialog->GetAttributeInt(ob::ShortString("alpha_time"));
    settings.hideTime = dialog->GetAttributeInt(ob::ShortString("hide_time"));
    settings.transitionTime = dialog->GetAttributeInt(ob::ShortString("transition_time"));
    settings.parentAlpha = dialog->GetAttributeInt(ob::ShortString("parent_alpha"));
    return settings;
}

const GuiEffectSettings& GetGuiEffectSettings()
{
    std::optional<GuiEffectSettings>& stored = Stored();
    if (!stored)
    {
        ob::core::CSettingsGroup root;
        root.LoadXml(ob::fs::CPath::FromUtf8("properties/gui_effects.xml"));
        // Zeros from a missing file are stored as well, so the file is not tried a second time.
        stored = ReadGuiEffectSettings(root);
    }
    return *stored;
}

void SetGuiEffectSettings(const GuiEffectSettings& settings)
{
    // References handed out by GetGuiEffectSettings see the new values; windows that already
    // copied the old ones keep them.
    Stored() = settings;
}

} // namespace game
