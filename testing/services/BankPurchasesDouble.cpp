/*
 * Supplies a purchase service with no store behind it: purchases and price requests return at
 * once, with no result reported.
 */
#include "Game/Services/BankPurchases.h"

namespace game
{
namespace
{

class CNoStore final : public IBankPurchases
{
public:
    void Purchase(std::string_view) override {}
    void RequestPrices(const std::vector<std::string>&) override {}
};

} // namespace

std::shared_ptr<IBankPurchases> IBankPurchases::CreateDouble()
{
    return std::make_shared<CNoStore>();
}

} // namespace game
