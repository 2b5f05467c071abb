/*
 * Reads the shop file into a catalogue kept in one static slot, and sells single offers.
 * GetShopCatalogue loads on demand through LoadShopCatalogue, while SetShopCatalogue and
 * ResetShopCatalogue write the same slot directly. ReadShopCatalogue only turns a document into a
 * catalogue and leaves the slot alone. BuyShopItem works on the offer it is given, pays through
 * the funds holder and then reports the spend.
 */
#include "Game/Economy/Windows/ShopCatalogue.h"

#include "Game/Services/QuestManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/Statistics.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "engine/fs/CPath.h"

#include <utility>

namespace game
{
namespace
{

// The flag is separate because an empty catalogue can be a loaded one, as after a failed read.
struct CatalogueSlot
{
    ShopCatalogue catalogue;
    bool loaded = false;
};

CatalogueSlot& Slot()
{
    static CatalogueSlot slot;
    return slot;
}

int32_t IntAttribute(const ob::core::CSettingsGroup& element, const char* key)
{
    return element.FindAttribute(ob::ShortString(key)) != nullptr
               ? element.GetAttributeInt(ob::ShortString(key))
               : 0;
}

// The resource comes from the category, not from the offer's own element. Missing numbers become
// 0.
CShopItem ReadOffer(const ob::core::CSettingsGroup& element, const std::string& resourceName)
{
    CShopItem offer;
    offer.resourceName = resourceName;
    offer.amount = IntAttribute(element, "amount");
    offer.price = IntAttribute(element, "price");
    offer.image = element.GetFixedString(ob::ShortString("image"));
    offer.id = element.GetFixedString(ob::ShortString("id"));
    offer.bonus = IntAttribute(element, "discont");
    offer.bonusImage = element.GetFixedString(ob::ShortString("discont_image"));
    return offer;
}

} // namespace

ShopCatalogue ReadShopCatalogue(const ob::core::CSettingsGroup& document)
{
    ShopCatalogue catalogue;
    const ob::core::CSettingsGroup* shop = document.FindGroup(ob::ShortString("shop"));
    if (shop == nullptr)
    {
        ob::diag::ShowMessage(1, "Shop", "'%s' has no \"shop\" element: the shop is empty", kShopFilePath);
        return catalogue;
    }
    for (const ob::core::SettingsGroupPtr& category : shop->GetChildren())
    {
        const std::string resourceName = category->GetAttributeString(ob::ShortString("id"));
        std::vector<CShopItem> offers;
        for (const ob::core::SettingsGroupPtr& element : category->GetChildren())
            offers.push_back(ReadOffer(*element, resourceName));
        catalogue[resourceName] = std::move(offers);
    }
    return catalogue;
}

void LoadShopCatalogue()
{
    CatalogueSlot& slot = Slot();
    if (slot.loaded)
        return;
    // Set before the read, so a failure counts as loaded too: it is logged once and the file is
    // not tried again on each call.
    slot.loaded = true;
    const ob::core::SettingsGroupPtr document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->LoadXml(ob::fs::CPath::FromUtf8(kShopFilePath)))
    {
        ob::diag::ShowMessage(1, "Shop", "Couldn't read '%s': the shop is empty", kShopFilePath);
        slot.catalogue.clear();
        return;
    }
    slot.catalogue = ReadShopCatalogue(*document);
}

// The reference is to the slot itself, so SetShopCatalogue and ResetShopCatalogue change what its
// holder sees and end the life of offers taken from it.
const ShopCatalogue& GetShopCatalogue()
{
    LoadShopCatalogue();
    return Slot().catalogue;
}

void SetShopCatalogue(ShopCatalogue catalogue)
{
    Slot().catalogue = std::move(catalogue);
    Slot().loaded = true;
}

void ResetShopCatalogue()
{
    Slot().catalogue.clear();
    Slot().loaded = false;
}

CGemPayment BuyShopItem(const CShopItem& offer)
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return {};
    // An amount of 100 with a bonus of 20 grants 120 for the one price.
    const CGameResource resource(ob::ShortString(offer.resourceName.c_str()), offer.amount + offer.bonus);
    const CGemPayment payment = holder->BuyResource(resource, offer.price);
    // A refused payment leaves here, so the statistics get paid offers only.
    if (!payment.paid)
        return payment;
    const std::shared_ptr<IStatistics> statistics = Service<IStatistics>();
    // Kept in a local because the loop below only views the text.
    const std::string quest = Service<IQuestManager>()->GetCurrentStoryQuestId();
    for (const std::string_view context : {std::string_view(quest), std::string_view("all")})
        statistics->SendGemsSpent(context, offer.resourceName, offer.id.View(), payment.earned,
                                  payment.bought);
    return payment;
}

} // namespace game
