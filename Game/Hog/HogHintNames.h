#pragma once
// The hint kinds of a hidden-object round by number: their names, the hint buttons' templates and
// the slot of "buttons_panel" each kind takes.

#include <string>
#include <string_view>

namespace game
{

inline constexpr int kHogHintKinds = 9;

// "hint_fenrik", "hint_totem", ... "hint_sphere" for kinds 0 to 8; empty otherwise.
const char* HogHintName(int kind);
// The kind of an exact hint name; 0 for any other name.
int HogHintKindFromName(std::string_view name);
// "hog_hint_fenrik_button" ... for kinds 0 to 8 (4, the amulet, is the compass); empty otherwise.
const char* HogHintButtonTemplate(int kind);
// The slot 0 to 3 of the hint buttons a kind takes; kinds outside 0 to 8 take slot 0.
int HogHintSlot(int kind);

} // namespace game
