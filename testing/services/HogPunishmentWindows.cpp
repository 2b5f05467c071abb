/*
 * Supplies an empty WindowPtr in place of a punishment window, so the caller must handle having no
 * window to show.
 */
#include "Game/Services/HogPunishmentWindows.h"

namespace game
{
namespace
{

class CNoPunishmentWindows final : public IHogPunishmentWindows
{
public:
    ob::gui::WindowPtr CreatePunishmentWindow(IHogWindow&, const HogDescription&) override { return {}; }
};

} // namespace

std::shared_ptr<IHogPunishmentWindows> IHogPunishmentWindows::CreateDouble()
{
    return std::make_shared<CNoPunishmentWindows>();
}

} // namespace game
