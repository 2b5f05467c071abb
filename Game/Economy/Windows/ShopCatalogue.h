#pragma once
// The shop's offers: food, gold and wood sold for gems, read from "properties/shop.xml".
//
//     <shop>
//       <food id="food"><item id="food_s" amount="100" price="15" discont="20" image="..."/></food>
//       ...
//     </shop>
//
// Each child of "shop" is a category whose "id" names the resource sold; each child of a category is
// one offer. A later category with the same "id" replaces an earlier one. The catalogue is loaded on
// first use and kept for the rest of the run (main thread only).

#include "Game/Economy/CFundsHolder.h"
#include "engine/ObString.h"

#include <map>
#include <string>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

inline constexpr char kShopFilePath[] = "properties/shop.xml";

// One offer; never changed after it is read.
struct CShopItem
{
    std::string resourceName; // the category's "id"
    int32_t amount = 0;
    int32_t price = 0; // gems
    ob::ShortString image;
    ob::ShortString id;
    int32_t bonus = 0; // "discont": given on top of the amount
    ob::ShortString bonusImage;
};

// Resource name to its offers, in file order.
using ShopCatalogue = std::map<std::string, std::vector<CShopItem>, std::less<>>;

// The catalogue of a document holding the element "shop"; empty (logged) without one.
ShopCatalogue ReadShopCatalogue(const ob::core::CSettingsGroup& document);
// Loads "properties/shop.xml" through the file access points the first time; later calls do nothing.
// A missing or malformed file gives an empty catalogue and a log line.
void LoadShopCatalogue();
// The catalogue, loaded first when it is not yet.
const ShopCatalogue& GetShopCatalogue();
// Replaces the catalogue (counts as loaded), or with no argument forgets it so the next use loads the
// file again; for tests and tools.
void SetShopCatalogue(ShopCatalogue catalogue);
void ResetShopCatalogue();

// Pays the price through the funds holder and grants amount plus bonus of the resource. When paid,
// the spend goes to the statistics under the current story quest, then under "all".
CGemPayment BuyShopItem(const CShopItem& offer);

} // namespace game
