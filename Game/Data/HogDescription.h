#pragma once
// Hidden-object scene descriptions (root collection 3) and their task groups (root collection 4),
// with the keys their nested tables are named by.

#include "Game/Data/CCollection.h"

#include <cstdint>
#include <string_view>

namespace game
{

// A record of one kind: null when built from a record of another kind.
template <DescrKind K> class TypedRecord : public DescrRecord
{
public:
    static constexpr DescrKind kKind = K;
    TypedRecord() = default;
    explicit TypedRecord(const DescrRecord& record) : DescrRecord(record.Kind() == K ? record : DescrRecord())
    {
    }
};

// ---- keys

inline constexpr const char* kLevelKeyPrefix = "lvl_";
inline constexpr const char* kMedalKeyPrefix = "medal_";

// "lvl_" and the number, formatted "%s%u".
ob::ShortString MakeLevelKey(uint32_t level);
// The number after "lvl_" when the key starts with it and the rest is a decimal number; else 0.
uint32_t ParseLevelKey(std::string_view key);
uint32_t ParseMedalKey(std::string_view key);
// Valid when the number parses as non-zero, or the key is exactly the prefix followed by "0".
bool IsLevelKey(std::string_view key);
bool IsMedalKey(std::string_view key);

enum SearchMode : int32_t
{
    kSearchText = 0,
    kSearchShape = 1,
    kSearchPairs = 2,
    kSearchNightText = 3,
    kSearchNone = 5,
};
// "text", "shape", "pairs", "night_text" for 0 to 3; the empty text for anything else.
const char* SearchModeName(int32_t mode);
// The index of a search mode name; 0 for a name not in the list.
int32_t SearchModeFromName(std::string_view name);
// 0 "obj_easy", 1 "obj_normal", 2 "obj_hard", 3 "obj_nightmare"; -1 for any other name.
int32_t FindObjectDifficulty(std::string_view name);
// The same, a name not in the list giving 0.
int32_t ObjectDifficultyFromName(std::string_view name);

// ---- scene tables

class HogNeededScoreForMedalDescription : public TypedRecord<DescrKind::HogNeededScoreForMedal>
{
public:
    using TypedRecord::TypedRecord;
    // The score needed for medal 0 to 2; 0 outside.
    uint32_t GetScore(uint32_t medal) const;
};

class HogObjDifficultiesItemDescription : public TypedRecord<DescrKind::HogObjDifficultiesItem>
{
public:
    using TypedRecord::TypedRecord;
    // The distribution value of object difficulty 0 to 3; 0 outside.
    uint32_t GetValue(uint32_t objectDifficulty) const;
};

class HogObjCountsItemDescription : public TypedRecord<DescrKind::HogObjCountsItem>
{
public:
    using TypedRecord::TypedRecord;
    // The object count of level 0 to 9; 0 outside.
    uint32_t GetCount(uint32_t level) const;
};

class HogAvailableSearchModeDescription : public TypedRecord<DescrKind::HogAvailableSearchMode>
{
public:
    using TypedRecord::TypedRecord;
    int32_t GetSearchMode() const { return I32(layout::search_mode::kMode); }
    int32_t GetLevel() const { return I32(layout::search_mode::kLevel); }
};

class HogDescription : public TypedRecord<DescrKind::Hog>
{
public:
    using TypedRecord::TypedRecord;

    uint32_t GetDescriptionSreId() const { return U32(layout::hog::kDescriptionSreId); }
    ob::ShortString GetAvatarId() const { return String(layout::hog::kAvatarId); }
    ob::ShortString GetIcon() const { return String(layout::hog::kIcon); }
    ob::ShortString GetQuestSceneId() const { return String(layout::hog::kQuestSceneId); }
    int32_t GetAverageObjTime() const { return I32(layout::hog::kAverageObjTime); }
    int32_t GetMultiplicatorDelay() const { return I32(layout::hog::kMultiplicatorDelay); }
    int32_t GetMultiplicatorPairsDelay() const { return I32(layout::hog::kMultiplicatorPairsDelay); }
    int32_t GetMaxMultiplicator() const { return I32(layout::hog::kMaxMultiplicator); }
    uint32_t GetNoiseObjSessionsRestriction() const { return U32(layout::hog::kNoiseObjSessionsRestriction); }
    uint32_t GetHiddenObjSessionsRestriction() const
    {
        return U32(layout::hog::kHiddenObjSessionsRestriction);
    }
    // Level 0 to 9; 0 outside.
    uint32_t GetNeededScoreForDifficulty(uint32_t level) const;
    // Object difficulty 0 to 3; 0 outside.
    int32_t GetObjectsScore(uint32_t objectDifficulty) const;
    ob::ShortString GetDownloadItem() const { return String(layout::hog::kDownloadItem); }

    CCollectionHandle GetNeededScoresForMedals() const { return Nested(0); }
    // The item of the level's key ("lvl_%u") in nested collection 1, or null with "Couldn't find
    // element '%s' in collection".
    HogObjDifficultiesItemDescription GetObjDifficulties(uint32_t level) const;
    // The item named SearchModeName(mode) in nested collection 2 (hidden) or 3 (visible), or null
    // with the same message.
    HogObjCountsItemDescription GetHiddenObjectsCounts(int32_t mode) const;
    HogObjCountsItemDescription GetVisibleObjectsCounts(int32_t mode) const;
    // Nested collection 4, walked with GetSize and 8-byte steps (CCollectionElementIter).
    CCollectionHandle GetAvailableSearchModes() const { return Nested(4); }
};

// ---- task groups

class HogHiddenCategoryDescription : public TypedRecord<DescrKind::HogHiddenCategory>
{
public:
    using TypedRecord::TypedRecord;
    uint32_t GetDescriptionSreId() const { return U32(layout::category::kDescriptionSreId); }
    // The object names, 96-byte strings.
    CCollectionHandle GetObjectNames() const { return Nested(0); }
};

class HogPassingListDescription : public TypedRecord<DescrKind::HogPassingList>
{
public:
    using TypedRecord::TypedRecord;
    CCollectionHandle GetCategories() const { return Nested(0); }
};

class HogTaskGroupDescription : public TypedRecord<DescrKind::HogTaskGroup>
{
public:
    using TypedRecord::TypedRecord;
    CCollectionHandle GetPassingLists() const { return Nested(0); }
    // The passing list of that id, or null without a message.
    HogPassingListDescription FindPassingList(const ob::ShortString& id) const
    {
        return HogPassingListDescription(GetPassingLists().FindElement(id));
    }
};

// The loaded static data's record of the hidden-object scene; empty without static data or record.
HogDescription FindHogDescription(const ob::ShortString& hogId);

} // namespace game
