#include "Game/Services/DecorQuestButton.h"

namespace game
{

namespace
{
class CInertDecorQuestButton final : public IDecorQuestButton
{
public:
    void OnDecorQuestButton() override {}
};
} // namespace

std::shared_ptr<IDecorQuestButton> IDecorQuestButton::CreateInert()
{
    return std::make_shared<CInertDecorQuestButton>();
}

} // namespace game
