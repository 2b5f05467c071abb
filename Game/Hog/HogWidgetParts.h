#pragma once
// What the round's widget code shares: finding a widget of the "hog_window" layout (a missing one is
// logged at level 1 and skipped), the clip objects' pause and restart, and holding the round while a
// purchase window is open. Main thread only.

#include "engine/gui/CBaseWidget.h"
#include "engine/gui/CClipWidget.h"
#include "engine/misc/CRefCountedObj.h"

namespace game
{

class IHogWindow;

inline constexpr char kPartBuyButton[] = "buy_button";

// The widget of that name anywhere below root; null (logged) when the layout lacks it.
ob::gui::CBaseWidget* FindLayoutWidget(const ob::gui::CBaseWidget& root, const char* name);
template <class T> ob::misc::CRefPtr<T> FindLayoutWidgetAs(const ob::gui::CBaseWidget& root, const char* name)
{
    return ob::misc::CRefPtr<T>(dynamic_cast<T*>(FindLayoutWidget(root, name)));
}

// Each root object of the clip, last first: paused or resumed; stopped then resumed (a restart).
void PauseClipRootObjects(ob::misc::anim::CClip& clip, bool paused);
void RestartClipRootObjects(ob::misc::anim::CClip& clip);

// Holding stops the round clock, pauses the running hint view and the "progress_clip" (and dims the
// scene with dim); releasing undoes it in that order.
void HoldRound(IHogWindow& window, bool hold, bool dim = true);

} // namespace game
