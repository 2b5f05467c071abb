#pragma once
// Fund elements: everything the player can own, pay or receive. A resource (wood, gold, fire, exp,
// a booster's name ...) or an artefact (a member or the head item of an artefact collection). Each
// carries its name, localised title and description, image and count; the rest comes from the
// static descriptions, looked up by name. Counts are stored as given: the list operations keep them
// at or above 0, the elements never clamp, and additions saturate at the 32-bit range (counts
// merged from a reply, names that differ only past the short string's length, may add past it).

#include "engine/ObString.h"
#include "engine/Saturating.h"
#include "engine/WChar.h"

#include <cstdint>
#include <memory>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class ResourceDescription;
class ArtefactDescr;

enum FundKind : int
{
    kFundResource = 0,
    kFundArtefact = 1,
};

class CFundElement
{
public:
    virtual ~CFundElement() = default;
    virtual int GetKind() const = 0;
    virtual const ob::ShortString& GetName() const = 0;
    virtual const ob::WString& GetTitle() const = 0;
    virtual const ob::WString& GetDescription() const = 0;
    virtual const ob::ShortString& GetImage() const = 0;
    virtual int32_t GetCount() const = 0;
    virtual void SetCount(int32_t count) = 0;
    // Adds amount (which may be negative) and answers the new count.
    virtual int32_t AddCount(int32_t amount) = 0;
};

class CGameResource : public CFundElement
{
public:
    CGameResource() = default;
    // The resource description of that name with the quantity. A name without a description keeps
    // the name, with empty texts and zero numbers (the lookup logs it).
    CGameResource(const ob::ShortString& name, int32_t quantity);
    CGameResource(const char* name, int32_t quantity) : CGameResource(ob::ShortString(name), quantity) {}

    void InitFromDescription(const ResourceDescription& description);
    // "type" (else "id") names the description; "value" is the quantity and "step" the step when present.
    void Load(const ob::core::CSettingsGroup& node);

    int GetKind() const override { return kFundResource; }
    const ob::ShortString& GetName() const override { return m_Name; }
    const ob::WString& GetTitle() const override { return m_Title; }
    const ob::WString& GetDescription() const override { return m_Description; }
    const ob::ShortString& GetImage() const override { return m_Image; }
    int32_t GetCount() const override { return m_Quantity; }
    void SetCount(int32_t count) override { m_Quantity = count; }
    int32_t AddCount(int32_t amount) override { return m_Quantity = ob::SaturatingAdd(m_Quantity, amount); }

    const ob::ShortString& GetSmallImage() const { return m_SmallImage; }
    const ob::ShortString& GetFullStorage() const { return m_FullStorage; }
    float GetStep() const { return m_Step; }
    // Gems per unit; callers price n units as n times this, rounded up.
    float GetPrice() const { return m_Price; }
    int32_t GetMinStorage() const { return m_MinStorage; }

private:
    void LookUp(const ob::ShortString& name);

    ob::ShortString m_Name;
    ob::WString m_Title;
    ob::WString m_Description;
    ob::ShortString m_Image;
    ob::ShortString m_SmallImage;
    ob::ShortString m_FullStorage;
    int32_t m_Quantity = 0;
    float m_Step = 0.0f;
    float m_Price = 0.0f;
    int32_t m_MinStorage = 0;
};

class CGameArtefact : public CFundElement
{
public:
    CGameArtefact() = default;
    // The artefact of that name among the collections of "adventure_artefacts_collections", without
    // the own-image flag. A name without a description keeps the name, logged.
    CGameArtefact(const ob::ShortString& name, int32_t count);
    CGameArtefact(const char* name, int32_t count) : CGameArtefact(ob::ShortString(name), count) {}
    CGameArtefact(const ArtefactDescr& description, bool ownImage);
    ~CGameArtefact() override = default;

    void InitFromDescription(const ArtefactDescr& description);
    // "type" (else "id") names the artefact; an unknown name leaves the artefact empty. "value" is
    // the count when present.
    void Load(const ob::core::CSettingsGroup& node);

    int GetKind() const override { return kFundArtefact; }
    const ob::ShortString& GetName() const override { return m_Name; }
    const ob::WString& GetTitle() const override { return m_Title; }
    const ob::WString& GetDescription() const override { return m_Description; }
    // The own image for the player's artefacts; otherwise the image of the player's artefact of the
    // same name, so a price or reward shows the collection item it names; else empty.
    const ob::ShortString& GetImage() const override;
    int32_t GetCount() const override { return m_Count; }
    void SetCount(int32_t count) override { m_Count = count; }
    int32_t AddCount(int32_t amount) override { return m_Count = ob::SaturatingAdd(m_Count, amount); }

    virtual std::unique_ptr<CGameArtefact> Clone() const { return std::make_unique<CGameArtefact>(*this); }
    // The count of a saved artefact state.
    virtual void LoadCount(int32_t count) { m_Count = count; }
    virtual bool IsHintItem() const { return false; }

    // The name is the head item or a member of one of the player's hint collections.
    bool IsHintCollectionItem() const;

    int32_t GetPrice() const { return m_Price; }
    void SetPrice(int32_t price) { m_Price = price; }
    int32_t GetChance() const { return m_Chance; }
    void SetChance(int32_t chance) { m_Chance = chance; }
    bool HasOwnImage() const { return m_OwnImage; }
    const ob::ShortString& GetOwnImage() const { return m_Image; }

private:
    ob::ShortString m_Name;
    ob::WString m_Title;
    ob::WString m_Description;
    ob::ShortString m_Image;
    int32_t m_Count = 0;
    int32_t m_Price = 0;  // "skipping_price": gems for one unit
    int32_t m_Chance = 0; // percent, when the collection drops one member
    bool m_OwnImage = false;
};

// The localised text of a string id; empty for 0 or without a strings factory.
ob::WString LocalizedText(uint32_t stringId);

} // namespace game
