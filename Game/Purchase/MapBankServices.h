#pragma once
// The current map's bank behind the game's three views of it: the map model loads its options
// (IMapBank), the purchase layer applies prices and purchases to it (IPurchaseMapBank), and the bank
// windows read its options and register as its open window (IEconomyBank). Each load of the map's
// options starts a new bank; the open window stays registered across it.

#include <memory>

namespace game
{

class IEconomyBank;
class IMapBank;
class IPurchaseMapBank;

struct MapBankServices
{
    std::shared_ptr<IMapBank> map;
    std::shared_ptr<IPurchaseMapBank> purchase;
    std::shared_ptr<IEconomyBank> economy;
};

// One bank seen through the three interfaces.
MapBankServices MakeMapBankServices();
// Installs them, each unless a test installed its own.
void InstallMapBankServices();

} // namespace game
