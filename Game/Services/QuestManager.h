#pragma once
// What the economy asks the quest manager. The inert default knows no quests: none is available or
// complete, the story quest is "no_quest", no balance rule drops anything and no heart was rewarded.

#include "Game/Services/ServiceRegistry.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game
{

class IQuestManager
{
public:
    virtual ~IQuestManager() = default;
    // The quest (or the quest inside a quest line) of that id is available; false when there is none.
    virtual bool IsQuestAvailable(std::string_view questId) const = 0;
    virtual bool IsQuestComplete(std::string_view questId) const = 0;
    // The active quest line's current child quest, or "no_quest".
    virtual std::string GetCurrentStoryQuestId() const = 0;
    // The artefacts the active quests' balance-mode rules may drop in that hidden-object scene.
    virtual std::set<std::string> GetBalanceModeArtefacts(std::string_view sceneId) const = 0;
    // The "heart" amounts in the rewards of the complete and confirmed quests.
    virtual int GetRewardedHearts() const = 0;
    // A won round of that scene counts for the balance-mode rules of every active quest.
    virtual void CountBalanceModeRound(std::string_view /*sceneId*/) {}
    // The artefacts the balance-mode rules of the active quests drop in that scene now, with their
    // counts (repeated names merged).
    virtual std::vector<std::pair<std::string, int32_t>> CollectBalanceModeLoot(std::string_view /*sceneId*/)
    {
        return {};
    }

    static std::shared_ptr<IQuestManager> CreateDouble();
    inline static const CServiceDeclaration<IQuestManager> kServiceDeclaration{};
};

} // namespace game
