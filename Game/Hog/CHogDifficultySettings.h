#pragma once
// game::CHogDifficultySettings: the numbers shaping one round of a hidden-object scene at a level:
// objects to find and decoys per search mode and level, the spread of the objects to find over the
// four object difficulties, time limits per level of timed rounds, and the time bonus per second.
// Untimed rounds (map entries, chests) build it from the scene's description; timed ones (events,
// decoration quests) from an XML file.

#include "engine/core/CSettingsGroup.h"
#include "engine/fs/CPath.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace game
{

class HogDescription;

class CHogDifficultySettings
{
public:
    // Key of a count list whose "search_mode" names no mode.
    static constexpr int32_t kNoModeKey = 5;

    CHogDifficultySettings() = default;
    // Reads the XML file; a missing file leaves everything 0 or empty.
    explicit CHogDifficultySettings(const ob::fs::CPath& path);
    explicit CHogDifficultySettings(const HogDescription& description);

    // The document read from a file (its root holds the file's elements).
    void ReadXml(const ob::core::CSettingsGroup& document);

    // play_time x 1000 ms below level 5 inside the list; 0 (no limit) otherwise.
    uint32_t TimeLimitMs(int32_t level) const;

    int32_t time_bonus_per_second = 0;
    std::vector<uint32_t> needed_score_for_difficulty;
    std::vector<uint32_t> play_time_for_difficulty;
    std::map<int32_t, std::vector<int32_t>> hidden_objects_counts_distribution;
    std::map<int32_t, std::vector<int32_t>> visible_objects_counts_distribution;
    std::map<int32_t, std::vector<int32_t>> obj_difficulties_distribution;
};

// The attribute's text; a missing one is logged ("ReadXmlAttributeImpl()") and reads empty.
std::string ReadXmlAttributeText(const ob::core::CSettingsGroup& element, const char* name);

} // namespace game
