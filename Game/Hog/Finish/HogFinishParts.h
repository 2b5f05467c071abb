#pragma once
// Small steps the finish windows share: fractions that never divide by 0, a clip started at a
// fraction of its length, widgets built from a template of the loaded layouts, and sounds.

#include "Game/Windows/Common/TimedActions.h"
#include "engine/ObString.h"
#include "engine/gui/CBaseWidget.h"

#include <cstdint>

namespace ob::misc::anim
{
class CClip;
}

namespace game
{

// part / whole; 0 for a whole of 0 or less.
float HogFraction(int32_t part, int32_t whole);
// Every root object from length x fraction; a clip of length 0 or -1 stays at its start.
void PlayClipAtFraction(ob::misc::anim::CClip& clip, float fraction);
// Plays the widget's clip from one fraction of its length to another over the time; a clip of length
// 0 or -1 stays at its start and the action only waits.
qe::actions::CAction* MakeTimedClipAction(const ClipWidgetRef& widget, float from, uint32_t ms, float to);
// A plain widget read from the template of that id; null (logged) when no layout has it.
ob::gui::WidgetPtr MakeTemplateWidget(const char* templateId);
// The named image child shows the image, stretched to the widget.
void SetStretchedImage(const ob::gui::CBaseWidget& root, const char* name, const ob::ShortString& image);
// Through the running audio manager with its default parameters; nothing without one.
void PlayHogSound(const char* name);

} // namespace game
