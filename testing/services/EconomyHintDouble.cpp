#include "Game/Services/EconomyHints.h"

namespace game
{
namespace
{

class CNoHintCode final : public IEconomyHintSeam
{
public:
    void InitHint(CHogHint&, const HintAdditionalInfoDescr&) override {}
    std::shared_ptr<CHogHint> CreateFenrikHint() override { return nullptr; }
};

} // namespace

std::shared_ptr<IEconomyHintSeam> IEconomyHintSeam::CreateInert()
{
    return std::make_shared<CNoHintCode>();
}

} // namespace game
