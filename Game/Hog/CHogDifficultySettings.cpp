/*
 * Fills the difficulty tables from one of two sources: an XML document, read by ReadXml through
 * the small readers above it, or a HogDescription, copied table by table. Lists are indexed by
 * level and the maps are keyed by search mode or level. A bad number is logged and counts as 0, so
 * one broken attribute does not stop the reading. TimeLimitMs answers from the play time table,
 * which only the XML path fills.
 */
#include "Game/Hog/CHogDifficultySettings.h"

#include "Game/Data/HogDescription.h"
#include "Game/Hog/HogObjects.h"

#include "engine/diag/CLog.h"

#include <charconv>
#include <string_view>

namespace game
{

namespace
{

// A decimal number from the whole text; anything else is logged and reads 0.
template <typename T>
T ParseNumber(const ob::core::CSettingsGroup& element, const ob::core::SettingsAttribute& attribute)
{
    const std::string& text = attribute.Value();
    T value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both tests are needed: the first catches empty text and overflow, the second catches
    // leftovers, as in "12a". std::from_chars skips no blanks and takes no plus sign, so " 12" and
    // "+12" fail too, and so does a minus sign for an unsigned type.
    if (ec != std::errc() || ptr != end)
    {
        ob::diag::ShowMessage(1, "CHogDifficultySettings", "Attribute '%s' of '%s' is not a number: '%s'",
                              attribute.Key().c_str(), element.GetName().c_str(), text.c_str());
        return 0;
    }
    return value;
}

// The list is as long as the element has attributes, and a level beyond that is dropped. Three
// attributes for levels 0, 1 and 5 give three entries, with the last one 0 and level 5 left out.
std::vector<uint32_t> ReadLevelList(const ob::core::CSettingsGroup& element)
{
    const auto& attributes = element.GetAttributes();
    std::vector<uint32_t> list(attributes.size(), 0);
    for (const ob::core::SettingsAttribute& attribute : attributes)
    {
        const uint32_t index = ParseLevelKey(attribute.Key().View());
        if (index < list.size())
            list[index] = ParseNumber<uint32_t>(element, attribute);
    }
    return list;
}

void ReadCounts(const ob::core::CSettingsGroup& element, std::map<int32_t, std::vector<int32_t>>& out)
{
    for (const ob::core::SettingsGroupPtr& child : element.GetChildren())
    {
        // Levels the child does not name stay 0, and levels from 5 up are ignored.
        std::vector<int32_t> counts(5, 0);
        int32_t key = CHogDifficultySettings::kNoModeKey;
        for (const ob::core::SettingsAttribute& attribute : child->GetAttributes())
        {
            const std::string_view name = attribute.Key().View();
            if (name == "search_mode")
            {
                const std::string& text = attribute.Value();
                // Only the text after the first underscore names the mode: from "a_b_c" it is
                // "b_c". Without an underscore the key stays kNoModeKey.
                const size_t underscore = text.find('_');
                if (underscore != std::string::npos)
                    key = SearchModeFromName(std::string_view(text).substr(underscore + 1));
            }
            else if (IsLevelKey(name))
            {
                const uint32_t index = ParseLevelKey(name);
                if (index < counts.size())
                    counts[index] = static_cast<int32_t>(ParseNumber<uint32_t>(*child, attribute));
            }
        }
        // Children with the same mode do not add up: the last one replaces the earlier. Those
        // without a mode share kNoModeKey in the same way.
        out[key] = counts;
    }
}

void ReadDifficulties(const ob::core::CSettingsGroup& element, std::map<int32_t, std::vector<int32_t>>& out)
{
    for (const ob::core::SettingsGroupPtr& child : element.GetChildren())
    {
        std::vector<int32_t> weights(4, 0);
        // A child without "hog_difficulty" is stored under level 0 and replaces what an earlier
        // child put there.
        int32_t key = 0;
        for (const ob::core::SettingsAttribute& attribute : child->GetAttributes())
        {
            const std::string_view name = attribute.Key().View();
            if (name == "hog_difficulty")
                key = static_cast<int32_t>(ParseLevelKey(attribute.Value()));
            else if (IsObjectDifficultyName(name))
                weights[static_cast<size_t>(ObjectDifficultyFromName(name))] =
                    static_cast<int32_t>(ParseNumber<uint32_t>(*child, attribute));
        }
        out[key] = weights;
    }
}

} // namespace

// A missing attribute is logged and gives an empty string, so from the result alone a caller
// cannot tell it from an attribute that is present but empty.
std::string ReadXmlAttributeText(const ob::core::CSettingsGroup& element, const char* name)
{
    const ob::core::SettingsAttribute* attribute = element.FindAttribute(ob::ShortString(name));
    if (attribute == nullptr)
    {
        ob::diag::ShowMessage(1, "ReadXmlAttributeImpl()", "Attribute '%s' not found in XML element '%s'",
                              name, element.GetName().c_str());
        return std::string();
    }
    return attribute->Value();
}

CHogDifficultySettings::CHogDifficultySettings(const ob::fs::CPath& path)
{
    ob::core::SettingsGroupPtr document = ob::core::CSettingsGroup::MakeEmpty();
    // If the file does not load, the members keep their initial values.
    if (document->LoadXml(path))
        ReadXml(*document);
}

void CHogDifficultySettings::ReadXml(const ob::core::CSettingsGroup& document)
{
    // The time bonus is looked for on the document's first child only, and its absence does not
    // stop the tables below from being read.
    if (const ob::core::CSettingsGroup* first = document.GetFirstChild())
        if (const ob::core::SettingsAttribute* bonus =
                first->FindAttribute(ob::ShortString("time_bonus_per_second")))
            time_bonus_per_second = ParseNumber<int32_t>(*first, *bonus);

    // Each element is read only when the one before it was found.
    const auto find = [&](const char* tag) { return document.FindGroup(ob::ShortString(tag), true); };
    // Each search starts from the document, so the elements may come in any order, but a missing
    // one ends the reading: without "play_time_for_difficulty" the score list stays filled while
    // the counts and weights are not read.
    const ob::core::CSettingsGroup* needed = find("needed_score_for_difficulty");
    if (needed == nullptr)
        return;
    needed_score_for_difficulty = ReadLevelList(*needed);
    const ob::core::CSettingsGroup* playTime = find("play_time_for_difficulty");
    if (playTime == nullptr)
        return;
    play_time_for_difficulty = ReadLevelList(*playTime);
    const ob::core::CSettingsGroup* hidden = find("hidden_objects_counts_distribution");
    if (hidden == nullptr)
        return;
    ReadCounts(*hidden, hidden_objects_counts_distribution);
    const ob::core::CSettingsGroup* visible = find("visible_objects_counts_distribution");
    if (visible == nullptr)
        return;
    ReadCounts(*visible, visible_objects_counts_distribution);
    const ob::core::CSettingsGroup* difficulties = find("obj_difficulties_distribution");
    if (difficulties == nullptr)
        return;
    ReadDifficulties(*difficulties, obj_difficulties_distribution);
}

CHogDifficultySettings::CHogDifficultySettings(const HogDescription& description)
{
    // This source gives ten levels, where the counts read from XML have five.
    needed_score_for_difficulty.resize(10);
    for (uint32_t level = 0; level < 10; ++level)
        needed_score_for_difficulty[level] = description.GetNeededScoreForDifficulty(level);
    for (int32_t mode = 0; mode < 4; ++mode)
    {
        // The operator[] creates the entry, so a mode the description lacks ends up with an empty
        // list rather than no key. Code that reads the map has to check the list's size before
        // indexing by level.
        std::vector<int32_t>& hidden = hidden_objects_counts_distribution[mode];
        if (const HogObjCountsItemDescription item = description.GetHiddenObjectsCounts(mode))
            for (uint32_t level = 0; level < 10; ++level)
                hidden.push_back(static_cast<int32_t>(item.GetCount(level)));
        std::vector<int32_t>& visible = visible_objects_counts_distribution[mode];
        if (const HogObjCountsItemDescription item = description.GetVisibleObjectsCounts(mode))
            for (uint32_t level = 0; level < 10; ++level)
                visible.push_back(static_cast<int32_t>(item.GetCount(level)));
    }
    for (uint32_t level = 0; level < 10; ++level)
    {
        // As with the modes, every level from 0 to 9 gets a key, and its list holds either four
        // weights or none.
        std::vector<int32_t>& weights = obj_difficulties_distribution[static_cast<int32_t>(level)];
        if (const HogObjDifficultiesItemDescription item = description.GetObjDifficulties(level))
            for (uint32_t d = 0; d < 4; ++d)
                weights.push_back(static_cast<int32_t>(item.GetValue(d)));
    }
}

uint32_t CHogDifficultySettings::TimeLimitMs(int32_t level) const
{
    // Only levels 0 to 4 have a limit. A level outside that range, or past the end of a shorter
    // table, gives 0.
    if (level < 0 || level >= 5 || static_cast<size_t>(level) >= play_time_for_difficulty.size())
        return 0;
    // The table holds seconds: 90 becomes 90000 ms. The product fits 32 bits up to 4294967
    // seconds.
    return play_time_for_difficulty[static_cast<size_t>(level)] * 1000u;
}

} // namespace game
