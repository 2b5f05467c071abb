/*
 * Describes the record kinds as constant tables indexed by DescrKind: kKinds gives the size and
 * nested collections of a kind, kKindFields its fields. A reader starts from a root number, takes
 * its kind from kRootKinds, reads fields by FieldDef and finds the kind of nested elements in the
 * same row. The arrays are joined only by position, so an enumerator, its row and its field table
 * must move together. The static_asserts at the end compare offsets with record sizes while
 * compiling, so a change that breaks the arithmetic stops the build.
 */
#pragma once
// The layout of "properties/descriptions.bindump", in one place: the kinds of record, their fixed
// sizes and nested collections, and the offset, width and XML attribute of every field. The lookups
// read records through these tables and the converter writes them through the same tables, so the
// two cannot drift apart.
//
// The image is little-endian and unpadded; a collection is {u32 count, u32 size (header included)}
// followed by its elements, and an element is its fixed part followed by its nested collections.

#include "engine/ObString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace game
{

// Every kind of record the image holds.
enum class DescrKind : uint8_t
{
    // The order is that of the rows in kKinds and kKindFields. Moving an enumerator alone would
    // make records be read with another kind's size and fields.
    ArtefactsCollectionsHolder,
    ArtefactsCollection,
    Artefact,
    ArtefactCollectionReward,
    Resource,
    HintAdditionalInfo,
    HintUpgradeAttr,
    HintUpgradeAttrValue,
    Hog,
    HogNeededScoreForMedal,
    HogObjDifficultiesItem,
    HogObjCountsItem,
    HogAvailableSearchMode,
    HogTaskGroup,
    HogPassingList,
    HogHiddenCategory,
    NameListItem, // one 96-byte string of a name list
};
// Kept by hand: a new kind needs this number raised as well as a row in both tables.
inline constexpr size_t kDescrKindCount = 17;

// Two 4-byte words, count and size. A size word below 8 is therefore damaged, as the size includes
// the header.
inline constexpr uint32_t kCollectionHeaderSize = 8;
inline constexpr uint32_t kStringRecordSize = 96;
// The longest text and its terminator take 88 of the 96 bytes of a string record, leaving 8 for
// the rest of it.
inline constexpr uint32_t kMaxNameLength = 87;
// HogDescription uses all five; the other kinds use three or fewer.
inline constexpr uint32_t kMaxNestedCollections = 5;
// String fields are copied between image and ob::ShortString as whole records, so the class must
// keep exactly the size used in the file.
static_assert(sizeof(ob::ShortString) == kStringRecordSize);

// One row per kind. The fixed size excludes nested collections, so the full length of an element
// is known only after adding the size word of each one.
struct KindInfo
{
    const char* m_Name;
    uint32_t m_FixedSize;
    bool m_HasName; // the fixed part begins with a 96-byte name record
    // Only this many leading entries of m_Nested have a meaning, so loops must be bounded by it
    // and not by looking for a filler value.
    uint32_t m_NestedCount;
    std::array<DescrKind, kMaxNestedCollections> m_Nested;
};

// The filler is a real kind: HogHiddenCategory has NameListItem as its true first nested
// collection, so comparing an entry with kNone does not tell whether it is used.
inline constexpr DescrKind kNone = DescrKind::NameListItem; // filler of unused nested slots

// Each nested collection is present even when empty and then takes its 8 header bytes. An
// ArtefactsCollection with three empty ones spans 204 + 3 * 8 = 228 bytes, and a Hog with five
// spans 564 + 5 * 8 = 604.
inline constexpr std::array<KindInfo, kDescrKindCount> kKinds = {{
    {"ArtefactsCollectionsHolderDescr",
     96,
     true,
     1,
     {DescrKind::ArtefactsCollection, kNone, kNone, kNone, kNone}},
    {"ArtefactsCollectionDescr",
     204,
     true,
     3,
     {DescrKind::Artefact, DescrKind::Artefact, DescrKind::ArtefactCollectionReward, kNone, kNone}},
    {"ArtefactDescr", 208, true, 0, {}},
    {"ArtefactCollectionRewardDescr", 100, true, 0, {}},
    {"ResourceDescription", 400, true, 0, {}},
    {"HintAdditionalInfoDescr",
     3172,
     true,
     3,
     {DescrKind::HintUpgradeAttr, DescrKind::HintUpgradeAttrValue, DescrKind::HintUpgradeAttrValue, kNone,
      kNone}},
    {"HintUpgradeAttrDescr", 204, true, 1, {DescrKind::HintUpgradeAttrValue, kNone, kNone, kNone, kNone}},
    {"HintUpgradeAttrValueDescr", 100, false, 0, {}},
    {"HogDescription",
     564,
     true,
     5,
     {DescrKind::HogNeededScoreForMedal, DescrKind::HogObjDifficultiesItem, DescrKind::HogObjCountsItem,
      DescrKind::HogObjCountsItem, DescrKind::HogAvailableSearchMode}},
    {"HogNeededScoreForMedalDescription", 108, true, 0, {}},
    {"HogObjDifficultiesItemDescription", 112, true, 0, {}},
    {"HogObjCountsItemDescription", 136, true, 0, {}},
    {"HogAvailableSearchModeDescription", 8, false, 0, {}},
    {"HogTaskGroupDescription", 96, true, 1, {DescrKind::HogPassingList, kNone, kNone, kNone, kNone}},
    {"HogPassingListDescription", 96, true, 1, {DescrKind::HogHiddenCategory, kNone, kNone, kNone, kNone}},
    {"HogHiddenCategoryDescription", 100, true, 1, {DescrKind::NameListItem, kNone, kNone, kNone, kNone}},
    {"DescrRefStr", 96, true, 0, {}},
}};

// The index is not checked, so kind must be one of the enumerators and never a raw number taken
// from data.
constexpr const KindInfo& Kind(DescrKind kind)
{
    return kKinds[static_cast<size_t>(kind)];
}

// The five root collections, in image order.
inline constexpr uint32_t kRootCount = 5;
// Position is the root number; kRootTags and RootIndex follow the same order and have to change
// with it.
inline constexpr std::array<DescrKind, kRootCount> kRootKinds = {
    DescrKind::ArtefactsCollectionsHolder, DescrKind::Resource, DescrKind::HintAdditionalInfo, DescrKind::Hog,
    DescrKind::HogTaskGroup};
// The XML tag that starts a new element of the root at the same position; "NEW_HOG" is at 3, as is
// DescrKind::Hog above.
inline constexpr std::array<const char*, kRootCount> kRootTags = {
    "NEW_ARTEFACTS_COLLECTIONS", "NEW_RESOURCE", "NEW_HINT_ADDITIONAL_INFO", "NEW_HOG", "NEW_HOG_TASK_GROUP"};
// An unscoped enum, so its values pass directly as the uint32_t root argument of the lookups.
enum RootIndex : uint32_t
{
    kRootArtefactsCollections = 0,
    kRootResources = 1,
    kRootHintAdditionalInfo = 2,
    kRootHogs = 3,
    kRootHogTaskGroups = 4,
};

// Decides both the width of a field and how its bytes are read. U32, I32 and Float share a width,
// so the size checks cannot notice one being used for another.
enum class FieldType : uint8_t
{
    String, // 96-byte name record
    U32,
    I32,
    Float,
    Bool, // one byte, 1 for the text "true"
};

// Gives 96 for String, 1 for Bool and 4 for the others; a new type of another width needs a case
// here.
constexpr uint32_t FieldWidth(FieldType type)
{
    return type == FieldType::String ? kStringRecordSize : type == FieldType::Bool ? 1 : 4;
}

// One field of a fixed part and the XML attribute it is converted from (empty: none, the converter
// fills it by a rule of its kind).
struct FieldDef
{
    std::string_view m_Attribute;
    // Counted in bytes from the start of the element, not of the image.
    uint32_t m_Offset;
    FieldType m_Type;
    uint32_t m_Count = 1; // slots of an array field

    // The first byte after the last slot: ten U32 slots at 412 end at 412 + 4 * 10 = 452.
    constexpr uint32_t End() const { return m_Offset + FieldWidth(m_Type) * m_Count; }
    // Gives slot i as a field of its own with a count of 1. Slot 3 of four I32 values at 452 lies
    // at 452 + 4 * 3 = 464. The caller keeps i below m_Count, as nothing is checked here.
    constexpr FieldDef Slot(uint32_t i) const
    {
        return {m_Attribute, m_Offset + FieldWidth(m_Type) * i, m_Type};
    }
};

// True when the fields lie inside the fixed size and none overlaps the next (they are listed in
// offset order).
constexpr bool FieldsFit(std::span<const FieldDef> fields, uint32_t fixedSize)
{
    uint32_t end = 0;
    for (const FieldDef& f : fields)
    {
        // Gaps between fields are accepted, because padding and partly listed arrays need them;
        // only overlap, wrong order or running past the record fails.
        if (f.m_Offset < end || f.End() > fixedSize)
            return false;
        end = f.End();
    }
    return true;
}

namespace layout
{

namespace resource
{
inline constexpr FieldDef kName{"_id", 0, FieldType::String};
inline constexpr FieldDef kTitleSreId{"title_sre_id", 96, FieldType::U32};
inline constexpr FieldDef kDescriptionSreId{"description_sre_id", 100, FieldType::U32};
inline constexpr FieldDef kImageId{"image_id", 104, FieldType::String};
inline constexpr FieldDef kSmallImageId{"small_image_id", 200, FieldType::String};
inline constexpr FieldDef kFullStorage{"full_storage", 296, FieldType::String};
inline constexpr FieldDef kMinStorage{"min_storage", 392, FieldType::U32};
inline constexpr FieldDef kPrice{"price", 396, FieldType::Float};
// Ends with the price at 396 + 4 = 400, the fixed size of the kind.
inline constexpr FieldDef kFields[] = {kName,         kTitleSreId,  kDescriptionSreId, kImageId,
                                       kSmallImageId, kFullStorage, kMinStorage,       kPrice};
} // namespace resource

namespace holder
{
inline constexpr FieldDef kName{"_id", 0, FieldType::String};
inline constexpr FieldDef kFields[] = {kName};
} // namespace holder

namespace collection
{
// This kind, its artefacts and its rewards take their name from "id", while the holder above them
// uses "_id".
inline constexpr FieldDef kName{"id", 0, FieldType::String};
inline constexpr FieldDef kTitleSreId{"title_sre_id", 96, FieldType::U32};
inline constexpr FieldDef kDescriptionSreId{"description_sre_id", 100, FieldType::U32};
inline constexpr FieldDef kHint{"hint", 104, FieldType::Bool};
inline constexpr FieldDef kUpgradeRes{"upgrade_res", 105, FieldType::Bool};
// The two flags fill bytes 104 and 105, so the string starts at 106. That is not a multiple of 4,
// and such fields must be copied out rather than read through a cast pointer.
inline constexpr FieldDef kQuest{"quest", 106, FieldType::String};
inline constexpr FieldDef kFields[] = {kName, kTitleSreId, kDescriptionSreId, kHint, kUpgradeRes, kQuest};
} // namespace collection

namespace artefact
{
inline constexpr FieldDef kName{"id", 0, FieldType::String};
inline constexpr FieldDef kTitleSreId{"title_sre_id", 96, FieldType::U32};
inline constexpr FieldDef kDescriptionSreId{"description_sre_id", 100, FieldType::U32};
inline constexpr FieldDef kImageId{"image_id", 104, FieldType::String};
inline constexpr FieldDef kSkippingPrice{"skipping_price", 200, FieldType::I32};
inline constexpr FieldDef kChance{"chance", 204, FieldType::I32};
// The image string ends at 104 + 96 = 200, and the two numbers after it bring the record to 208.
inline constexpr FieldDef kFields[] = {kName,    kTitleSreId,    kDescriptionSreId,
                                       kImageId, kSkippingPrice, kChance};
} // namespace artefact

namespace reward
{
inline constexpr FieldDef kName{"id", 0, FieldType::String};
inline constexpr FieldDef kValue{"value", 96, FieldType::U32};
inline constexpr FieldDef kFields[] = {kName, kValue};
} // namespace reward

namespace hint
{
// The number of pairs the record has room for, whether used or not: 96 + 16 * 192 = 3168, where
// the count is stored.
inline constexpr uint32_t kMaxExtraAttributes = 16;
inline constexpr FieldDef kName{"_id", 0, FieldType::String};
// Extra attribute i: key at 96 + 192 i, value at 192 + 192 i.
inline constexpr FieldDef kExtraKey{"", 96, FieldType::String};
inline constexpr FieldDef kExtraValue{"", 192, FieldType::String};
// One key and one value of 96 bytes each, so pairs are stored interleaved and not as two separate
// arrays.
inline constexpr uint32_t kExtraStride = 192;
inline constexpr FieldDef kExtraCount{"", 3168, FieldType::U32};
// i must be below kMaxExtraAttributes. Key 15 is at 96 + 192 * 15 = 2976, while an i of 16 would
// give 3168, the position of the count.
constexpr FieldDef ExtraKey(uint32_t i)
{
    return {"", kExtraKey.m_Offset + kExtraStride * i, FieldType::String};
}
// Value i follows directly after key i; value 15 is at 3072 and ends at 3168.
constexpr FieldDef ExtraValue(uint32_t i)
{
    return {"", kExtraValue.m_Offset + kExtraStride * i, FieldType::String};
}
// Only the first and last pairs are listed, which is enough for the bounds check. Code that goes
// through this table does not meet pairs 1 to 14 and has to use ExtraKey and ExtraValue.
inline constexpr FieldDef kFields[] = {kName,        ExtraKey(0),    ExtraValue(0),
                                       ExtraKey(15), ExtraValue(15), kExtraCount};
} // namespace hint

namespace upgrade_attr
{
inline constexpr FieldDef kName{"id", 0, FieldType::String};
inline constexpr FieldDef kSreId{"sre_id", 96, FieldType::I32};
inline constexpr FieldDef kMeasureSre{"measure_sre", 100, FieldType::I32};
inline constexpr FieldDef kVisibility{"visibility", 104, FieldType::Bool};
// Byte 105, after the flag, belongs to no field, and the string starts at 106 as in the collection
// record.
inline constexpr FieldDef kMaxVal{"max_val", 106, FieldType::String};
inline constexpr FieldDef kFields[] = {kName, kSreId, kMeasureSre, kVisibility, kMaxVal};
} // namespace upgrade_attr

namespace upgrade_value
{
// The number comes first, so the record has no name at offset 0 and its row in kKinds says false;
// the string at 4 is a plain value.
inline constexpr FieldDef kNum{"num", 0, FieldType::I32};
inline constexpr FieldDef kVal{"val", 4, FieldType::String};
inline constexpr FieldDef kFields[] = {kNum, kVal};
} // namespace upgrade_value

namespace hog
{
// These three counts size the array fields here and in the item records below. Changing one moves
// the end of several records, and the asserts then fail until offsets and sizes follow.
inline constexpr uint32_t kLevelCount = 10;
inline constexpr uint32_t kMedalCount = 3;
inline constexpr uint32_t kObjectDifficultyCount = 4;
inline constexpr FieldDef kName{"_id", 0, FieldType::String};
inline constexpr FieldDef kDescriptionSreId{"description_sre_id", 96, FieldType::U32};
inline constexpr FieldDef kAvatarId{"avatar_id", 100, FieldType::String};
inline constexpr FieldDef kIcon{"icon", 196, FieldType::String};
inline constexpr FieldDef kQuestSceneId{"quest_scene_id", 292, FieldType::String};
inline constexpr FieldDef kAverageObjTime{"average_obj_time", 388, FieldType::I32};
inline constexpr FieldDef kMultiplicatorDelay{"multiplicator_delay", 392, FieldType::I32};
inline constexpr FieldDef kMultiplicatorPairsDelay{"multiplicator_pairs_delay", 396, FieldType::I32};
inline constexpr FieldDef kMaxMultiplicator{"max_multiplicator", 400, FieldType::I32};
inline constexpr FieldDef kNoiseObjSessionsRestriction{"noise_obj_sessions_restriction", 404, FieldType::U32};
inline constexpr FieldDef kHiddenObjSessionsRestriction{"hidden_obj_sessions_restriction", 408,
                                                        FieldType::U32};
// Filled from the child elements of these names, one attribute per slot.
inline constexpr FieldDef kNeededScoreForDifficulty{"", 412, FieldType::U32, kLevelCount};
// Starts where the ten difficulty scores end and takes 4 * 4 bytes, so download_item begins at
// 468.
inline constexpr FieldDef kObjectsScore{"", 452, FieldType::I32, kObjectDifficultyCount};
inline constexpr FieldDef kDownloadItem{"download_item", 468, FieldType::String};
inline constexpr FieldDef kFields[] = {kName,
                                       kDescriptionSreId,
                                       kAvatarId,
                                       kIcon,
                                       kQuestSceneId,
                                       kAverageObjTime,
                                       kMultiplicatorDelay,
                                       kMultiplicatorPairsDelay,
                                       kMaxMultiplicator,
                                       kNoiseObjSessionsRestriction,
                                       kHiddenObjSessionsRestriction,
                                       kNeededScoreForDifficulty,
                                       kObjectsScore,
                                       kDownloadItem};
// This tag and the next name child elements that fill arrays inside the fixed part, unlike
// kNestedTags, whose elements become collections after it.
inline constexpr std::string_view kNeededScoreForDifficultyTag = "needed_score_for_difficulty";
inline constexpr std::string_view kObjectsScoreTag = "objects_score";
// The child elements whose children fill nested collections 0 to 4.
inline constexpr std::array<std::string_view, 5> kNestedTags = {
    "needed_score_for_medal", "obj_difficulties_distribution", "hidden_objects_counts_distribution",
    "visible_objects_counts_distribution", "available_search_modes"};
} // namespace hog

namespace medal_item
{
inline constexpr FieldDef kName{"hog_difficulty", 0, FieldType::String};
// Three scores after the name: 96 + 4 * 3 = 108 bytes.
inline constexpr FieldDef kScores{"", 96, FieldType::U32, hog::kMedalCount};
inline constexpr FieldDef kFields[] = {kName, kScores};
} // namespace medal_item

namespace difficulties_item
{
inline constexpr FieldDef kName{"hog_difficulty", 0, FieldType::String};
// Four values after the name: 96 + 4 * 4 = 112 bytes.
inline constexpr FieldDef kValues{"", 96, FieldType::U32, hog::kObjectDifficultyCount};
inline constexpr FieldDef kFields[] = {kName, kValues};
} // namespace difficulties_item

namespace counts_item
{
inline constexpr FieldDef kName{"search_mode", 0, FieldType::String};
// Ten counts after the name: 96 + 4 * 10 = 136 bytes. Nested collections 2 and 3 of a hog both
// hold this kind, so only the collection index tells hidden counts from visible ones.
inline constexpr FieldDef kCounts{"", 96, FieldType::U32, hog::kLevelCount};
inline constexpr FieldDef kFields[] = {kName, kCounts};
} // namespace counts_item

namespace search_mode
{
// Two numbers and no name, so these elements can be reached by position but not looked up by name.
inline constexpr FieldDef kMode{"id", 0, FieldType::I32};
inline constexpr FieldDef kLevel{"difficulty", 4, FieldType::I32};
inline constexpr FieldDef kFields[] = {kMode, kLevel};
} // namespace search_mode

namespace task_group
{
// The name record holds the hog's id, which is why GetHogTaskGroup takes a hog id as its key.
inline constexpr FieldDef kName{"hog_id", 0, FieldType::String};
inline constexpr FieldDef kFields[] = {kName};
inline constexpr std::string_view kPassingListTag = "hog_passing_list";
} // namespace task_group

namespace passing_list
{
inline constexpr FieldDef kName{"_id", 0, FieldType::String};
inline constexpr FieldDef kFields[] = {kName};
// Names the child element for the categories, one level below the passing list; kObjectTag in the
// next namespace belongs to the level below that.
inline constexpr std::string_view kCategoriesTag = "hidden_object_list";
} // namespace passing_list

namespace category
{
inline constexpr FieldDef kName{"_id", 0, FieldType::String};
inline constexpr FieldDef kDescriptionSreId{"description_sre_id", 96, FieldType::U32};
// The names of the hidden objects are not fields: they follow the 100 fixed bytes as a nested
// collection of 96-byte strings.
inline constexpr FieldDef kFields[] = {kName, kDescriptionSreId};
inline constexpr std::string_view kObjectTag = "hidden_object";
} // namespace category

namespace name_item
{
// The string is the whole record, and the attribute is empty because the text does not come
// through this table.
inline constexpr FieldDef kName{"", 0, FieldType::String};
inline constexpr FieldDef kFields[] = {kName};
} // namespace name_item

} // namespace layout

// The field table of each kind, in kind order.
inline constexpr std::array<std::span<const FieldDef>, kDescrKindCount> kKindFields = {
    layout::holder::kFields,       layout::collection::kFields,        layout::artefact::kFields,
    layout::reward::kFields,       layout::resource::kFields,          layout::hint::kFields,
    layout::upgrade_attr::kFields, layout::upgrade_value::kFields,     layout::hog::kFields,
    layout::medal_item::kFields,   layout::difficulties_item::kFields, layout::counts_item::kFields,
    layout::search_mode::kFields,  layout::task_group::kFields,        layout::passing_list::kFields,
    layout::category::kFields,     layout::name_item::kFields,
};

// Runs at compile time over both tables, so a row out of step with its fields is found without
// loading an image. It reads the first field of each kind, so no field table may be empty.
constexpr bool AllKindsFit()
{
    for (size_t k = 0; k < kDescrKindCount; ++k)
    {
        if (!FieldsFit(kKindFields[k], kKinds[k].m_FixedSize))
            return false;
        // A named kind's first field is its name record at offset 0.
        const FieldDef& first = kKindFields[k][0];
        // Checked in both directions: a kind marked as named must begin with a string, and one
        // marked as unnamed must not. HintUpgradeAttrValue passes as unnamed because it begins
        // with an I32.
        if (kKinds[k].m_HasName != (first.m_Offset == 0 && first.m_Type == FieldType::String))
            return false;
    }
    return true;
}
static_assert(AllKindsFit());

// The fixed sizes the image format fixes; the last field of each kind ends where its record does,
// except where the record ends in padding (the collection and upgrade-attribute records end in 2
// zero bytes).
static_assert(Kind(DescrKind::ArtefactsCollectionsHolder).m_FixedSize == layout::holder::kName.End());
// FieldsFit accepts unused bytes at the end, so these asserts pin the exact size: 106 + 96 + 2 =
// 204.
static_assert(Kind(DescrKind::ArtefactsCollection).m_FixedSize == layout::collection::kQuest.End() + 2);
static_assert(Kind(DescrKind::Artefact).m_FixedSize == layout::artefact::kChance.End());
static_assert(Kind(DescrKind::ArtefactCollectionReward).m_FixedSize == layout::reward::kValue.End());
static_assert(Kind(DescrKind::Resource).m_FixedSize == layout::resource::kPrice.End());
static_assert(Kind(DescrKind::HintAdditionalInfo).m_FixedSize == layout::hint::kExtraCount.End());
// Ties the pair arithmetic to the count's offset: 192 + 192 * 15 + 96 = 3168. Raising the number
// of pairs without moving the count fails here.
static_assert(layout::hint::ExtraValue(layout::hint::kMaxExtraAttributes - 1).End() ==
              layout::hint::kExtraCount.m_Offset);
static_assert(Kind(DescrKind::HintUpgradeAttr).m_FixedSize == layout::upgrade_attr::kMaxVal.End() + 2);
static_assert(Kind(DescrKind::HintUpgradeAttrValue).m_FixedSize == layout::upgrade_value::kVal.End());
// 468 + 96 = 564; a field added to the hog record has to move this sum and the size in kKinds
// together.
static_assert(Kind(DescrKind::Hog).m_FixedSize == layout::hog::kDownloadItem.End());
static_assert(Kind(DescrKind::HogNeededScoreForMedal).m_FixedSize == layout::medal_item::kScores.End());
static_assert(Kind(DescrKind::HogObjDifficultiesItem).m_FixedSize ==
              layout::difficulties_item::kValues.End());
static_assert(Kind(DescrKind::HogObjCountsItem).m_FixedSize == layout::counts_item::kCounts.End());
static_assert(Kind(DescrKind::HogAvailableSearchMode).m_FixedSize == layout::search_mode::kLevel.End());
// Both records are just a name, so they are compared with the plain number instead of a last
// field.
static_assert(Kind(DescrKind::HogTaskGroup).m_FixedSize == 96 &&
              Kind(DescrKind::HogPassingList).m_FixedSize == 96);
static_assert(Kind(DescrKind::HogHiddenCategory).m_FixedSize == layout::category::kDescriptionSreId.End());
static_assert(Kind(DescrKind::NameListItem).m_FixedSize == kStringRecordSize);

} // namespace game
