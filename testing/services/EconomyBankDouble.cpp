/*
 * Supplies a bank that answers with default-built options and keeps no window pointer, so setting
 * and clearing windows needs no pairing.
 */
#include "Game/Services/EconomyBank.h"

namespace game
{
namespace
{

class CNoBank final : public IEconomyBank
{
public:
    BankOptions GetOptions(std::string_view) const override { return {}; }
    void SetOpenWindow(IOpenBankWindow*) override {}
    void ClearOpenWindow(IOpenBankWindow*) override {}
};

} // namespace

std::shared_ptr<IEconomyBank> IEconomyBank::CreateDouble()
{
    return std::make_shared<CNoBank>();
}

} // namespace game
