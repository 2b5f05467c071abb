#pragma once
// What the round's purchase windows share: the player's booster in the funds holder's list (null
// when there is no holder or no such booster), crystals and count, a string by its id (empty for 0),
// and the widget switches.

#include "engine/ObString.h"
#include "engine/gui/CBaseWidget.h"
#include "engine/gui/CWindow.h"

#include <cstdint>

namespace game
{

class CHogBooster;

namespace hog_purchase
{

CHogBooster* FindBooster(const ob::ShortString& name);
int32_t PlayerGems();
int32_t PlayerCount(const ob::ShortString& resource);
ob::WString StringById(int32_t id);
// The named label's text; nothing when there is no such label (optional parts of a template).
void SetText(const ob::gui::CBaseWidget& root, const char* name, const ob::WString& text);
// Hidden (flag 1), or shown and enabled again (flags 1 and 2 cleared); nothing when missing.
void SetShown(const ob::gui::CBaseWidget& root, const char* name, bool shown);
// The nearest game window at or above the widget; null when there is none.
ob::gui::CWindow* OwningWindow(ob::gui::CBaseWidget& widget);

} // namespace hog_purchase
} // namespace game
