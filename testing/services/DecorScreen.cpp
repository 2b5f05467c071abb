/*
 * Supplies a screen with no window widget and a size of 0 by 0, so code using it must not divide
 * by the size; mode and input switches are ignored.
 */
#include "Game/Services/DecorScreen.h"

namespace game
{

namespace
{
class CDecorScreenDouble final : public IDecorScreen
{
public:
    ob::gui::BaseWidgetPtr GetWindowWidget() override { return {}; }
    void SetInputOff(bool) override {}
    void SetDecorMode(bool) override {}
    ob::misc::IntVector GetScreenSize() override { return {0, 0}; }
    void SendGetDecor(const std::string&) override {}
};
} // namespace

std::shared_ptr<IDecorScreen> IDecorScreen::CreateDouble()
{
    return std::make_shared<CDecorScreenDouble>();
}

} // namespace game
