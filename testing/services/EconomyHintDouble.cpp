/*
 * Supplies hints that leave the passed CHogHint untouched and create none, so callers of
 * CreateFenrikHint get null.
 */
#include "Game/Services/EconomyHints.h"

namespace game
{
namespace
{

class CNoHintCode final : public IEconomyHints
{
public:
    void InitHint(CHogHint&, const HintAdditionalInfoDescr&) override {}
    std::shared_ptr<CHogHint> CreateFenrikHint() override { return nullptr; }
};

} // namespace

std::shared_ptr<IEconomyHints> IEconomyHints::CreateDouble()
{
    return std::make_shared<CNoHintCode>();
}

} // namespace game
