/*
 * Supplies a purchase listener that drops the sale notice, so calling it repeatedly has no effect.
 */
#include "Game/Services/EventPurchases.h"

namespace game
{
namespace
{

class CNoEventPurchases final : public IEventPurchases
{
public:
    void OnSaleBought() override {}
};

} // namespace

std::shared_ptr<IEventPurchases> IEventPurchases::CreateDouble()
{
    return std::make_shared<CNoEventPurchases>();
}

} // namespace game
