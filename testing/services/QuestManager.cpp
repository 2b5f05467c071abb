/*
 * Answers as if there were no quests: nothing is available or complete, no artefacts are listed
 * and no hearts are rewarded.
 */
#include "Game/Services/QuestManager.h"

namespace game
{
namespace
{

class CQuestManagerDouble final : public IQuestManager
{
public:
    bool IsQuestAvailable(std::string_view) const override { return false; }
    bool IsQuestComplete(std::string_view) const override { return false; }
    // Not an empty string, so code that checks the id with empty() takes it for a quest id.
    std::string GetCurrentStoryQuestId() const override { return "no_quest"; }
    std::set<std::string> GetBalanceModeArtefacts(std::string_view) const override { return {}; }
    int GetRewardedHearts() const override { return 0; }
};

} // namespace

std::shared_ptr<IQuestManager> IQuestManager::CreateDouble()
{
    return std::make_shared<CQuestManagerDouble>();
}

} // namespace game
