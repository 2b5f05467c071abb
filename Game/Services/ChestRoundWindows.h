#pragma once
// What the chest needs of the hidden-object round's windows: the chest round's start window (which
// shows and takes the price) followed, when the player starts, by the hidden-object window with the
// chest as the round's observer; and the finish window of a chest round. The round's windows install
// the real ones; the inert default opens nothing and never calls back.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <string>

namespace game
{

class CFundRates;
class CHogState;
class CRelaxingHiddenObjects;
class IHogObserver;

struct ChestRoundArgs
{
    std::string m_Booster;               // the prize booster's id (its texts and images)
    CHogState* m_State = nullptr;        // the chest's hog state, play kind 4 set
    const CFundRates* m_Price = nullptr; // after the running price boosters; copied by the opener
    const CFundRates* m_BasePrice = nullptr;
    int m_ScoreForChest = 0;
    IHogObserver* m_Observer = nullptr;
    // Expires with the observer: a window that outlives it reports nothing.
    std::weak_ptr<void> m_ObserverAlive;
    CRelaxingHiddenObjects* m_RestCounters = nullptr; // the chest's, living as long as it
    std::string m_PlaceName;                          // the chest object's name
};

struct ChestFinishArgs
{
    int m_ScoreBefore = 0; // the chest score before this round
    int m_Score = 0;
    int m_TimeBonus = 0;
    int m_BoosterBonus = 0;
    int m_LevelBefore = 0;
    CHogState* m_State = nullptr;
    float m_ProgressBefore = 0.0f;
    int m_RequiredScore = 0; // "score_for_chest"
};

class IChestRoundWindows
{
public:
    virtual ~IChestRoundWindows() = default;
    // The start window over the map window, then the hidden-object window full screen.
    virtual void OpenChestRound(const ChestRoundArgs& args) = 0;
    // `closed` runs once the finish window has closed.
    virtual void OpenFinishWindow(const ChestFinishArgs& args, std::function<void()> closed) = 0;

    static std::shared_ptr<IChestRoundWindows> CreateDouble();
    inline static const CServiceDeclaration<IChestRoundWindows> kServiceDeclaration{};
};

} // namespace game
