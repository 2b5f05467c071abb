/*
 * Passes calls from other subsystems on to the process-wide CQuestManager and turns its answers
 * into the types their interfaces use. The adapters keep no quest data and look the manager up at
 * the time of the call, so one made before the quests are loaded answers from whatever the manager
 * holds later. The start-up adapter alone has state: the next start-up in the chain, which takes
 * the steps that do not concern quests.
 */
#include "Game/Quests/QuestServices.h"

#include "Game/Quests/CQuestManager.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/QuestsStartup.h"
#include "Game/Services/TriggerQuestSink.h"

#include <cassert>

namespace game
{
namespace
{

class CQuestManagerService final : public IQuestManager
{
public:
    bool IsQuestAvailable(std::string_view questId) const override
    {
        return CQuestManager::Instance().IsQuestAvailable(questId);
    }
    bool IsQuestComplete(std::string_view questId) const override
    {
        return CQuestManager::Instance().IsQuestComplete(questId);
    }
    std::string GetCurrentStoryQuestId() const override
    {
        return std::string(CQuestManager::Instance().GetCurrentStoryQuestId().View());
    }
    std::set<std::string> GetBalanceModeArtefacts(std::string_view sceneId) const override
    {
        // Names are copied out of the manager's answer, so the result stays valid whatever happens
        // to the quests afterwards.
        std::set<std::string> names;
        for (const ob::ShortString& name :
             CQuestManager::Instance().GetBalanceModeArtefacts(ob::ShortString(sceneId)))
            names.emplace(name.View());
        return names;
    }
    int GetRewardedHearts() const override { return CQuestManager::Instance().GetEarnedHearts(); }
    void CountBalanceModeRound(std::string_view sceneId) override
    {
        CQuestManager::Instance().CountBalanceModeRound(ob::ShortString(sceneId));
    }
    std::vector<std::pair<std::string, int32_t>> CollectBalanceModeLoot(std::string_view sceneId) override
    {
        // One pair per artefact the manager returns, in its order. Nothing is summed here: the
        // same name returned twice gives two pairs.
        std::vector<std::pair<std::string, int32_t>> loot;
        for (const CGameArtefact& artefact :
             CQuestManager::Instance().CollectBalanceModeLoot(ob::ShortString(sceneId)))
            loot.emplace_back(std::string(artefact.GetName().View()), artefact.GetCount());
        return loot;
    }
};

class CMapQuestsService final : public IMapQuests
{
public:
    std::string GetCurrentStoryQuestId() const override
    {
        return std::string(CQuestManager::Instance().GetCurrentStoryQuestId().View());
    }
};

class CTriggerQuestSink final : public ITriggerQuestSink
{
public:
    std::shared_ptr<ITriggerQuest> FindQuest(std::string_view id) override
    {
        return CQuestManager::Instance().FindQuestShared(id);
    }
    TriggerQuestList GetQuests() override
    {
        const auto& quests = CQuestManager::Instance().GetQuests();
        // A new list built from the manager's one, so a caller can walk it while quests complete,
        // get promoted or are reloaded.
        return TriggerQuestList(quests.begin(), quests.end());
    }
    TriggerQuestList GetQuestLines() override
    {
        const auto& lines = CQuestManager::Instance().GetQuestLines();
        return TriggerQuestList(lines.begin(), lines.end());
    }
    void ForEachQuestFor(std::string_view type, std::string_view id,
                         const std::function<void(ITriggerQuest&)>& visit) override
    {
        // Held: an event may complete a quest and the manager reload or clear its lists.
        const CConditionIndex<CQuest>::OwnersPtr walk = CQuestManager::Instance().GetQuestsFor(type, id);
        // Null means that no quest holds such a condition, and visit is then not called at all.
        if (!walk)
            return;
        for (const CConditionIndex<CQuest>::Entry& entry : *walk)
            visit(*entry.owner);
    }
    TriggerQuestList GetActiveQuests() override
    {
        const auto& active = CQuestManager::Instance().GetActiveQuests();
        // The active list is the one most likely to change under a walk, since completing or
        // promoting a quest edits it; the caller gets its own copy.
        return TriggerQuestList(active.begin(), active.end());
    }
    bool IsActiveListChanged() override { return CQuestManager::Instance().IsListChanged(); }
    void SetActiveListChanged(bool changed) override { CQuestManager::Instance().SetListChanged(changed); }
    bool IsPromotionPending() override { return CQuestManager::Instance().IsPromotionPending(); }
    void SetPromotionPending(bool pending) override
    {
        CQuestManager::Instance().SetPromotionPending(pending);
    }
    void PromoteWaitingQuests() override { CQuestManager::Instance().PromoteWaitingQuests(); }
};

// A layer over another start-up. Loading and starting quests stop here and are not passed down, so
// those two steps of the wrapped start-up do not run through this chain.
class CQuestsStartup final : public IQuestsStartup
{
public:
    explicit CQuestsStartup(std::shared_ptr<IQuestsStartup> rest) : m_Rest(std::move(rest))
    {
        // The forwarding methods use m_Rest without a check, so the caller must pass a start-up.
        assert(m_Rest && "the quests' start-up layer sits on the triggers' chain");
    }
    void RegisterScriptCommands() override { m_Rest->RegisterScriptCommands(); }
    void LoadTutorialLevel() override { m_Rest->LoadTutorialLevel(); }
    void LoadTriggers() override { m_Rest->LoadTriggers(); }
    void LoadQuests() override { CQuestManager::Instance().LoadQuests(); }
    void StartQuests() override { CQuestManager::Instance().Start(); }
    void CheckAllTriggers() override { m_Rest->CheckAllTriggers(); }
    bool IsTutorialActive() override { return m_Rest->IsTutorialActive(); }
    // The id has to match the intro quest's id in the quest data; renaming it there needs the same
    // change here.
    bool IsIntroQuestComplete() override { return CQuestManager::Instance().IsQuestComplete("q00_orange"); }

private:
    std::shared_ptr<IQuestsStartup> m_Rest;
};

} // namespace

// The adapter classes are local to this source, so these four functions are how the rest of the
// game gets them. Each call makes a new adapter, and all of them share the one manager.
std::shared_ptr<IQuestManager> MakeQuestManagerService()
{
    return std::make_shared<CQuestManagerService>();
}

std::shared_ptr<IMapQuests> MakeMapQuestsService()
{
    return std::make_shared<CMapQuestsService>();
}

std::shared_ptr<ITriggerQuestSink> MakeTriggerQuestSink()
{
    return std::make_shared<CTriggerQuestSink>();
}

std::shared_ptr<IQuestsStartup> MakeQuestsStartup(std::shared_ptr<IQuestsStartup> rest)
{
    return std::make_shared<CQuestsStartup>(std::move(rest));
}

} // namespace game
