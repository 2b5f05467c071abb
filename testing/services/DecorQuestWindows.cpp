#include "Game/Services/DecorQuestWindows.h"

namespace game
{

namespace
{
class CInertDecorQuestWindows final : public IDecorQuestWindows
{
public:
    void ShowQuestWindow(CDecorQuest&, int, std::function<void(int)>) override {}
    void OpenRound(const DecorRoundArgs&) override {}
    void OpenFinishWindow(CDecorQuest&, int, int, int, std::function<void()>) override {}
};
} // namespace

std::shared_ptr<IDecorQuestWindows> IDecorQuestWindows::CreateInert()
{
    return std::make_shared<CInertDecorQuestWindows>();
}

} // namespace game
