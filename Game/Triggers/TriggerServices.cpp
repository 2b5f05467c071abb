/*
 * Adapts three service interfaces to the one CTriggerManager singleton, so that callers can report
 * events without including that class. The adapters keep no state of their own: an event goes
 * straight on to the instance with its arguments unchanged. Triggers for the map take two steps,
 * since one call hands the new trigger back and another gives it to the manager. The start-up
 * adapter does the trigger steps and answers the rest with nothing or false.
 */
#include "Game/Triggers/TriggerServices.h"

#include "Game/Services/MapServices.h"
#include "Game/Services/QuestsStartup.h"
#include "Game/Services/TriggerManager.h"
#include "Game/Triggers/CTriggerManager.h"

namespace game
{
namespace
{

class CTriggerManagerService final : public ITriggerManager
{
public:
    void OnGetResource(std::string_view name, int amount) override
    {
        // The instance is looked up on every call and not kept in a member, so the service holds
        // no pointer that could go stale.
        CTriggerManager::Instance().OnGetResource(name, amount);
    }
    void OnGetArtifact(std::string_view name, int amount) override
    {
        CTriggerManager::Instance().OnGetArtifact(name, amount);
    }
    void OnArtefactCollected(std::string_view name) override
    {
        CTriggerManager::Instance().OnArtefactCollected(name);
    }
};

class CMapTriggersService final : public IMapTriggers
{
public:
    void OnOpenCluster(const std::string& cluster) override
    {
        CTriggerManager::Instance().OnOpenCluster(cluster);
    }
    void OnUnlockHouse(const std::string& building, const std::string& occupier) override
    {
        CTriggerManager::Instance().OnUnlockHouse(building, occupier);
    }
    void OnStartUpgradeHouse(const std::string& id, int level) override
    {
        CTriggerManager::Instance().OnStartUpgradeHouse(id, level);
    }
    void OnUpgradeHouse(const std::string& id, int level) override
    {
        CTriggerManager::Instance().OnUpgradeHouse(id, level);
    }
    void OnUpgradeHouseNamed(const std::string& object, const std::string& houseType, int level) override
    {
        CTriggerManager::Instance().OnUpgradeHouseNamed(object, houseType, level);
    }
    void OnBoostHouse(const std::string& houseType, const std::string& object) override
    {
        CTriggerManager::Instance().OnBoostHouse(houseType, object);
    }
    void OnPassBlocker(const std::string& object) override
    {
        CTriggerManager::Instance().OnPassBlocker(object);
    }
    void OnHogSearch(const std::string& sceneId) override
    {
        CTriggerManager::Instance().OnHogSearch(sceneId);
    }
    void FeedValueEvent(const std::string& name, const std::string& id, int value) override
    {
        CTriggerManager::Instance().FeedValueEvent(name, id, value);
    }
    // Builds the trigger but does not register it: the caller has to pass the result to AddTrigger
    // before the manager knows of it.
    std::shared_ptr<IMapTrigger> CreateTrigger(const ob::core::CSettingsGroup& element,
                                               CTriggerState& state) override
    {
        return std::make_shared<CTrigger>(element, state);
    }
    // Takes the pointer by value and moves it on. The cast gives null for a null pointer or a
    // trigger of another class, and then the call does nothing and reports nothing.
    void AddTrigger(std::shared_ptr<IMapTrigger> trigger) override
    {
        // Only triggers this service built can be fed.
        if (auto own = std::dynamic_pointer_cast<CTrigger>(std::move(trigger)))
            CTriggerManager::Instance().AddTrigger(std::move(own));
    }
};

// The start-up chain's triggers, at the bottom of the chain: the script commands, the tutorial and the
// quests are the layers above it, which answer their own steps; what reaches here of theirs has
// nothing left to do.
class CTriggersStartup final : public IQuestsStartup
{
public:
    void RegisterScriptCommands() override {}
    void LoadTutorialLevel() override {}
    void LoadTriggers() override { CTriggerManager::Instance().LoadTriggers(); }
    void LoadQuests() override {}
    void StartQuests() override {}
    void CheckAllTriggers() override { CTriggerManager::Instance().CheckAll(); }
    // A fixed no, as is the intro quest's answer below: this layer tracks neither, so the replies
    // do not depend on which triggers are loaded.
    bool IsTutorialActive() override { return false; }
    bool IsIntroQuestComplete() override { return false; }
};

} // namespace

// Each call makes a new object, yet all of them feed the same manager, so two services made here
// are interchangeable.
std::shared_ptr<ITriggerManager> MakeTriggerManagerService()
{
    return std::make_shared<CTriggerManagerService>();
}

std::shared_ptr<IMapTriggers> MakeMapTriggersService()
{
    return std::make_shared<CMapTriggersService>();
}

std::shared_ptr<IQuestsStartup> MakeTriggersStartup()
{
    return std::make_shared<CTriggersStartup>();
}

} // namespace game
