/*
 * Supplies decor quest windows that never open. The functions passed to the quest and finish
 * windows are dropped uncalled, so no choice or closing is reported back.
 */
#include "Game/Services/DecorQuestWindows.h"

namespace game
{

namespace
{
class CDecorQuestWindowsDouble final : public IDecorQuestWindows
{
public:
    void ShowQuestWindow(CDecorQuest&, int, std::function<void(int)>) override {}
    void OpenRound(const DecorRoundArgs&) override {}
    void OpenFinishWindow(CDecorQuest&, int, int, int, std::function<void()>) override {}
};
} // namespace

std::shared_ptr<IDecorQuestWindows> IDecorQuestWindows::CreateDouble()
{
    return std::make_shared<CDecorQuestWindowsDouble>();
}

} // namespace game
