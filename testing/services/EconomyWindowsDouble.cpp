/*
 * Supplies a window opener that shows nothing and returns null, so a caller must check the pointer
 * before using it.
 */
#include "Game/Services/EconomyWindows.h"

namespace game
{
namespace
{

class CNoWindows final : public IEconomyWindows
{
public:
    ob::gui::CWindow* ShowInfoWindow(ob::gui::CWindow*, int, const std::string&, const ob::WString&) override
    {
        return nullptr;
    }
};

} // namespace

std::shared_ptr<IEconomyWindows> IEconomyWindows::CreateDouble()
{
    return std::make_shared<CNoWindows>();
}

} // namespace game
