#pragma once
// The game windows' effect settings from "properties/gui_effects.xml" (group gui_effects, its child
// dialog_window_effect): read once per process, when the first game window is built, and copied by
// every window. A missing file, group or attribute reads as 0; a value that is no number is logged
// (once, as it is read once) and reads as 0.

#include <cstdint>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

struct GuiEffectSettings
{
    float maxScale = 0.0f;
    int32_t stretchTime = 0;
    int32_t stretchedPause = 0;
    int32_t shrinkTime = 0;
    int32_t alphaTime = 0;
    int32_t hideTime = 0;
    int32_t transitionTime = 0;
    int32_t parentAlpha = 0;
};

// The values of a loaded document's root (the group that holds gui_effects).
GuiEffectSettings ReadGuiEffectSettings(const ob::core::CSettingsGroup& root);

// The process-wide values, read from the file on the first call.
const GuiEffectSettings& GetGuiEffectSettings();
// Sets the process-wide values instead of reading them (tests, and a program that already has them).
void SetGuiEffectSettings(const GuiEffectSettings& settings);

} // namespace game
