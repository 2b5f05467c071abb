#pragma once
// What the bank windows need of the current map's bank: copies of its options and the one open bank
// window it knows. The map model owns the bank; the purchase handler reaches the open window through
// it, on the main thread. The inert default has no current map: no options, and nothing registered.

#include "Game/Services/ServiceRegistry.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace game
{

// A copy of one bank option (a pack of crystals or energy sold for real money).
struct BankOptionView
{
    std::string key;   // the group, "_" and the option's id: "crystals_1"
    std::string group; // "crystals", "sale_crystals", "energy", "sale_energy"
    int amount = 0;
    int bonus = 0;
    std::string purchaseId; // the store product id
    std::string image;
    int centPrice = 0;
};

using BankOptions = std::map<std::string, BankOptionView>;

// The open bank window as the purchase layer calls it. Every call comes on the main thread.
class IOpenBankWindow
{
public:
    virtual ~IOpenBankWindow() = default;
    // The store's price of an option is known.
    virtual void OnOptionPriceAvailable(const BankOptionView& option, const std::string& price,
                                        const std::string& currency) = 0;
    // Refresh the funds shown.
    virtual void UpdateCounters() = 0;
    // The option was bought and granted.
    virtual void OnOptionBought(const BankOptionView& option) = 0;
    // A purchase failed: the message "$108" over the window, which closes when the message does.
    virtual void ShowErrorAndClose() = 0;
};

class IEconomyBank
{
public:
    virtual ~IEconomyBank() = default;
    // Copies of the options whose key begins with the prefix, in key order; empty without a map.
    virtual BankOptions GetOptions(std::string_view prefix) const = 0;
    // Makes the window the bank's open window (the last one opened is the one the bank knows).
    virtual void SetOpenWindow(IOpenBankWindow* window) = 0;
    // Forgets the window when it is the open one; a newer window stays registered.
    virtual void ClearOpenWindow(IOpenBankWindow* window) = 0;

    static std::shared_ptr<IEconomyBank> CreateDouble();
    inline static const CServiceDeclaration<IEconomyBank> kServiceDeclaration{};
};

} // namespace game
