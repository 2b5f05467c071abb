#pragma once
// The economy's static descriptions: resources (root collection 1), holders of artefact collections
// (root collection 0) and the additional data of hints (root collection 2).

#include "Game/Data/HogDescription.h"

namespace game
{

class ResourceDescription : public TypedRecord<DescrKind::Resource>
{
public:
    using TypedRecord::TypedRecord;
    uint32_t GetTitleSreId() const { return U32(layout::resource::kTitleSreId); }
    uint32_t GetDescriptionSreId() const { return U32(layout::resource::kDescriptionSreId); }
    ob::ShortString GetImageId() const { return String(layout::resource::kImageId); }
    ob::ShortString GetSmallImageId() const { return String(layout::resource::kSmallImageId); }
    ob::ShortString GetFullStorage() const { return String(layout::resource::kFullStorage); }
    uint32_t GetMinStorage() const { return U32(layout::resource::kMinStorage); }
    float GetPrice() const { return Float(layout::resource::kPrice); }
};

class ArtefactDescr : public TypedRecord<DescrKind::Artefact>
{
public:
    using TypedRecord::TypedRecord;
    uint32_t GetTitleSreId() const { return U32(layout::artefact::kTitleSreId); }
    uint32_t GetDescriptionSreId() const { return U32(layout::artefact::kDescriptionSreId); }
    ob::ShortString GetImageId() const { return String(layout::artefact::kImageId); }
    int32_t GetSkippingPrice() const { return I32(layout::artefact::kSkippingPrice); }
    int32_t GetChance() const { return I32(layout::artefact::kChance); }
};

class ArtefactCollectionRewardDescr : public TypedRecord<DescrKind::ArtefactCollectionReward>
{
public:
    using TypedRecord::TypedRecord;
    uint32_t GetValue() const { return U32(layout::reward::kValue); }
};

class ArtefactsCollectionDescr : public TypedRecord<DescrKind::ArtefactsCollection>
{
public:
    using TypedRecord::TypedRecord;
    uint32_t GetTitleSreId() const { return U32(layout::collection::kTitleSreId); }
    uint32_t GetDescriptionSreId() const { return U32(layout::collection::kDescriptionSreId); }
    bool GetHint() const { return Bool(layout::collection::kHint); }
    bool GetUpgradeRes() const { return Bool(layout::collection::kUpgradeRes); }
    ob::ShortString GetQuest() const { return String(layout::collection::kQuest); }
    // The collection's own item (readers use the first element), the artefacts, the rewards.
    CCollectionHandle GetOwnItems() const { return Nested(0); }
    CCollectionHandle GetArtefacts() const { return Nested(1); }
    CCollectionHandle GetRewards() const { return Nested(2); }
};

class ArtefactsCollectionsHolderDescr : public TypedRecord<DescrKind::ArtefactsCollectionsHolder>
{
public:
    using TypedRecord::TypedRecord;
    CCollectionHandle GetCollections() const { return Nested(0); }
    // The first collection named key, positioning an element iterator from the first collection
    // for each index; null without a message.
    ArtefactsCollectionDescr FindCollection(const ob::ShortString& key) const;
    // The first artefact named key, collection by collection: the collection's own item, then its
    // artefacts in order; null without a message.
    ArtefactDescr FindArtefact(const ob::ShortString& key) const;
};

class HintUpgradeAttrValueDescr : public TypedRecord<DescrKind::HintUpgradeAttrValue>
{
public:
    using TypedRecord::TypedRecord;
    int32_t GetNum() const { return I32(layout::upgrade_value::kNum); }
    ob::ShortString GetVal() const { return String(layout::upgrade_value::kVal); }
};

class HintUpgradeAttrDescr : public TypedRecord<DescrKind::HintUpgradeAttr>
{
public:
    using TypedRecord::TypedRecord;
    int32_t GetSreId() const { return I32(layout::upgrade_attr::kSreId); }
    int32_t GetMeasureSre() const { return I32(layout::upgrade_attr::kMeasureSre); }
    bool GetVisibility() const { return Bool(layout::upgrade_attr::kVisibility); }
    ob::ShortString GetMaxVal() const { return String(layout::upgrade_attr::kMaxVal); }
    CCollectionHandle GetLevels() const { return Nested(0); }
};

class HintAdditionalInfoDescr : public TypedRecord<DescrKind::HintAdditionalInfo>
{
public:
    using TypedRecord::TypedRecord;
    // The number of extra attributes, at most 16 (a larger stored count reads as 16).
    uint32_t GetExtraCount() const;
    ob::ShortString GetExtraKey(uint32_t index) const;
    ob::ShortString GetExtraValue(uint32_t index) const;
    // The value of the extra attribute whose key is "hog_mode"; empty when there is none.
    ob::ShortString GetHogMode() const;
    CCollectionHandle GetUpgradeAttributes() const { return Nested(0); }
    CCollectionHandle GetPrices() const { return Nested(1); }
    CCollectionHandle GetLeftTimes() const { return Nested(2); }
};

} // namespace game
