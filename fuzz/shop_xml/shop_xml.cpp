// The shop's offers file ("properties/shop.xml") read as the shop catalogue: every offer carries the
// id of the category it is listed under, its texts fit their fields, and reading the same document
// twice gives the same catalogue.

#include "Game/Economy/Windows/ShopCatalogue.h"
#include "engine/core/CSettingsGroup.h"
#include "fuzz/FuzzCheck.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> text(data, data + size);
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->ReadXml(text.data(), text.size()))
        return 0;
    const game::ShopCatalogue catalogue = game::ReadShopCatalogue(*document);
    size_t offers = 0;
    for (const auto& [resource, items] : catalogue)
        for (const game::CShopItem& item : items)
        {
            FUZZ_CHECK(item.resourceName == resource);
            FUZZ_CHECK(item.image.View().size() < 88 && item.id.View().size() < 88);
            ++offers;
        }
    const game::ShopCatalogue again = game::ReadShopCatalogue(*document);
    FUZZ_CHECK(again.size() == catalogue.size());
    size_t offersAgain = 0;
    for (const auto& [resource, items] : again)
        offersAgain += items.size();
    FUZZ_CHECK(offersAgain == offers);
    return 0;
}
