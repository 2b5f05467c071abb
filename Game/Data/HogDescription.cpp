/*
 * Translates between the numbers of levels, medals, search modes and object difficulties and their
 * names in the description data, and reads a scene's values by those numbers. Values in fixed
 * slots are read by index after a range check, with 0 as the answer outside it; per-level and
 * per-mode records are instead found by turning the number into a name. FindHogDescription gets
 * the scene itself from the current master parser.
 */
#include "Game/Data/HogDescription.h"

#include "Game/Data/CMasterParser.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace game
{
namespace
{

// The position is the mode's number, used in both directions and for the names of the count
// records, so reordering changes which record a mode reads.
constexpr std::array<const char*, 4> kSearchModeNames = {"text", "shape", "pairs", "night_text"};
constexpr std::array<std::string_view, 4> kObjectDifficultyNames = {"obj_easy", "obj_normal", "obj_hard",
                                                                    "obj_nightmare"};

// Reads the number after the prefix: with the prefix "p", "p12" gives 12 and "p007" gives 7. A
// wrong prefix, no digits, trailing characters or a value beyond 32 bits give 0.
uint32_t ParseKey(std::string_view key, std::string_view prefix)
{
    if (key.substr(0, prefix.size()) != prefix)
        return 0;
    const std::string_view digits = key.substr(prefix.size());
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return 0;
    return value;
}

bool IsKey(std::string_view key, std::string_view prefix)
{
    // ParseKey answers 0 both for a bad key and for the number 0, so the latter is recognised by
    // its exact form, the prefix and a single "0". With the prefix "p", "p00" is therefore not a
    // key.
    return ParseKey(key, prefix) != 0 ||
           (key.size() == prefix.size() + 1 && key.substr(0, prefix.size()) == prefix && key.back() == '0');
}

} // namespace

ob::ShortString MakeLevelKey(uint32_t level)
{
    char text[32];
    // The largest level takes 10 digits, which with the terminator leaves 21 characters for the
    // prefix.
    std::snprintf(text, sizeof text, "%s%u", kLevelKeyPrefix, level);
    return ob::ShortString(text);
}

uint32_t ParseLevelKey(std::string_view key)
{
    return ParseKey(key, kLevelKeyPrefix);
}

uint32_t ParseMedalKey(std::string_view key)
{
    return ParseKey(key, kMedalKeyPrefix);
}

bool IsLevelKey(std::string_view key)
{
    return IsKey(key, kLevelKeyPrefix);
}

bool IsMedalKey(std::string_view key)
{
    return IsKey(key, kMedalKeyPrefix);
}

const char* SearchModeName(int32_t mode)
{
    return mode >= 0 && mode < static_cast<int32_t>(kSearchModeNames.size()) ? kSearchModeNames[mode] : "";
}

int32_t SearchModeFromName(std::string_view name)
{
    for (size_t i = 0; i < kSearchModeNames.size(); ++i)
        if (name == kSearchModeNames[i])
            return static_cast<int32_t>(i);
    return 0;
}

int32_t FindObjectDifficulty(std::string_view name)
{
    for (size_t i = 0; i < kObjectDifficultyNames.size(); ++i)
        if (name == kObjectDifficultyNames[i])
            return static_cast<int32_t>(i);
    return -1;
}

int32_t ObjectDifficultyFromName(std::string_view name)
{
    const int32_t index = FindObjectDifficulty(name);
    // An unknown name becomes 0, the same as "obj_easy"; FindObjectDifficulty keeps the two apart
    // with -1.
    return index < 0 ? 0 : index;
}

uint32_t HogNeededScoreForMedalDescription::GetScore(uint32_t medal) const
{
    return medal < layout::hog::kMedalCount ? U32(layout::medal_item::kScores.Slot(medal)) : 0;
}

uint32_t HogObjDifficultiesItemDescription::GetValue(uint32_t objectDifficulty) const
{
    return objectDifficulty < layout::hog::kObjectDifficultyCount
               ? U32(layout::difficulties_item::kValues.Slot(objectDifficulty))
               : 0;
}

uint32_t HogObjCountsItemDescription::GetCount(uint32_t level) const
{
    return level < layout::hog::kLevelCount ? U32(layout::counts_item::kCounts.Slot(level)) : 0;
}

uint32_t HogDescription::GetNeededScoreForDifficulty(uint32_t level) const
{
    return level < layout::hog::kLevelCount ? U32(layout::hog::kNeededScoreForDifficulty.Slot(level)) : 0;
}

int32_t HogDescription::GetObjectsScore(uint32_t objectDifficulty) const
{
    return objectDifficulty < layout::hog::kObjectDifficultyCount
               ? I32(layout::hog::kObjectsScore.Slot(objectDifficulty))
               : 0;
}

HogObjDifficultiesItemDescription HogDescription::GetObjDifficulties(uint32_t level) const
{
    return HogObjDifficultiesItemDescription(Nested(1).GetNamedElement(MakeLevelKey(level)));
}

HogObjCountsItemDescription HogDescription::GetHiddenObjectsCounts(int32_t mode) const
{
    // Mode 2 is looked up as "pairs"; a mode outside 0 to 3 is looked up under the empty name.
    return HogObjCountsItemDescription(Nested(2).GetNamedElement(ob::ShortString(SearchModeName(mode))));
}

HogObjCountsItemDescription HogDescription::GetVisibleObjectsCounts(int32_t mode) const
{
    return HogObjCountsItemDescription(Nested(3).GetNamedElement(ob::ShortString(SearchModeName(mode))));
}

HogDescription FindHogDescription(const ob::ShortString& hogId)
{
    // The hidden-object scenes' root collection of the description image.
    constexpr uint32_t kHogRoot = 3;
    const CMasterParser* master = CMasterParser::Current();
    const CCollectionHandle* root = master != nullptr ? master->GetRootHandle() : nullptr;
    // Without a current master or a root handle the answer is a default-constructed description.
    return root != nullptr ? HogDescription(root->GetNamedElement(kHogRoot, hogId)) : HogDescription();
}

} // namespace game
