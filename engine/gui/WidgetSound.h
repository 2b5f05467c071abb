#pragma once
// How the scroll bar, list, checkbox and slider play their sounds: by name through the engine's
// audio manager with -2 for every optional value, so the sound's description applies. An empty
// name, or one no sound asset carries, plays nothing.

#include "engine/ObString.h"
#include "engine/core/CSettingsGroup.h"

namespace ob::gui
{

void PlayWidgetPartSound(const ShortString& name);

// A sound name from a template: always assigned, absent gives empty, cut to 87 bytes.
ShortString ReadWidgetSoundName(const core::CSettingsGroup& group, const char* key);

} // namespace ob::gui
