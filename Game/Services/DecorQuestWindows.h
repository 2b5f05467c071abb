#pragma once
// What the decor quest needs of the windows: its own window in the four kinds (0 announcement,
// 1 reminder, 2 decor earned, 3 time out; exit codes 0 ok, 1 other, 2 continued, 3 go to), the
// round's start window followed by the hidden-object window with the quest as observer, and the
// decor quest finish window. The inert default opens nothing and never calls back.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game
{

class CDecorQuest;
class CHogState;
class CRelaxingHiddenObjects;
class IHogObserver;

struct DecorRoundArgs
{
    std::string m_HogId;
    CHogState* m_State = nullptr;                          // the quest's hog state, play kind 3 set
    std::vector<std::pair<std::string, int>> m_Reward;     // after the running map boosters
    std::vector<std::pair<std::string, int>> m_BaseReward; // wood, food, gold
    IHogObserver* m_Observer = nullptr;
    // Expires with the quest: a window that outlives it reports nothing.
    std::weak_ptr<void> m_ObserverAlive;
    CRelaxingHiddenObjects* m_RestCounters = nullptr;
};

class IDecorQuestWindows
{
public:
    virtual ~IDecorQuestWindows() = default;
    static std::shared_ptr<IDecorQuestWindows> CreateDouble();
    inline static const CServiceDeclaration<IDecorQuestWindows> kServiceDeclaration{};

    // Queued over the event window when one is open, else over the map window; `closed` gets the exit
    // code once.
    virtual void ShowQuestWindow(CDecorQuest& quest, int kind, std::function<void(int exitCode)> closed) = 0;
    virtual void OpenRound(const DecorRoundArgs& args) = 0;
    // `closed` runs once the finish window has closed.
    virtual void OpenFinishWindow(CDecorQuest& quest, int score, int timeBonus, int boosterBonus,
                                  std::function<void()> closed) = 0;
};

} // namespace game
