/*
 * Answers lookups of hint kinds from one constant table in which the row index is the kind.
 * Lookups by number go through Row, whose null for a kind out of range lets each caller choose its
 * own default.
 */
#include "Game/Hog/HogHintNames.h"

namespace game
{

namespace
{

struct HintKindRow
{
    const char* name;
    const char* buttonTemplate;
    int slot;
};

// Moving a row renumbers kinds. Slots are shared: kinds 1, 4 and 8 all take slot 2.
constexpr HintKindRow kHintKinds[kHogHintKinds] = {
    {"hint_fenrik", "hog_hint_fenrik_button", 0},  {"hint_totem", "hog_hint_totem_button", 2},
    {"hint_glass", "hog_hint_glass_button", 1},    {"hint_torch", "hog_hint_torch_button", 3},
    {"hint_amulet", "hog_hint_compass_button", 2}, {"hint_lamp", "hog_hint_lamp_button", 1},
    {"hint_dust", "hog_hint_dust_button", 3},      {"hint_dandelion", "hog_hint_dandelion_button", 1},
    {"hint_sphere", "hog_hint_sphere_button", 2},
};

const HintKindRow* Row(int kind)
{
    return kind >= 0 && kind < kHogHintKinds ? &kHintKinds[kind] : nullptr;
}

} // namespace

const char* HogHintName(int kind)
{
    const HintKindRow* row = Row(kind);
    return row != nullptr ? row->name : "";
}

int HogHintKindFromName(std::string_view name)
{
    for (int kind = 0; kind < kHogHintKinds; ++kind)
        if (name == kHintKinds[kind].name)
            return kind;
    // 0 is also the kind of "hint_fenrik", so callers cannot tell that match from an unknown name.
    return 0;
}

const char* HogHintButtonTemplate(int kind)
{
    const HintKindRow* row = Row(kind);
    return row != nullptr ? row->buttonTemplate : "";
}

int HogHintSlot(int kind)
{
    const HintKindRow* row = Row(kind);
    return row != nullptr ? row->slot : 0;
}

} // namespace game
