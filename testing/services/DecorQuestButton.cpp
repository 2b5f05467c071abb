/*
 * Supplies a handler that ignores the decor quest button, so a press has no effect and leaves no
 * trace.
 */
#include "Game/Services/DecorQuestButton.h"

namespace game
{

namespace
{
class CDecorQuestButtonDouble final : public IDecorQuestButton
{
public:
    void OnDecorQuestButton() override {}
};
} // namespace

std::shared_ptr<IDecorQuestButton> IDecorQuestButton::CreateDouble()
{
    return std::make_shared<CDecorQuestButtonDouble>();
}

} // namespace game
