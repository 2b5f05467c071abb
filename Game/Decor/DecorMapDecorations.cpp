/*
 * Ties the decor store and decor quest to the life of a map window. CreateStore builds both and
 * puts adapters for the screen, rewards, quest button and round levels into the service registry,
 * so that other code reaches them through interfaces; Destroy takes the adapters out again and
 * drops the objects. The rewards and round levels adapters wrap the service that was there before
 * and pass on what is not theirs. A file-wide pointer to the current store links the rewards
 * adapter and the free functions to the store. Panel calls go through the panel that has
 * registered with the store.
 */
#include "Game/Decor/DecorMapDecorations.h"

#include "Game/Decor/CDecorPlace.h"
#include "Game/Decor/CDecorQuest.h"
#include "Game/Decor/CDecorStore.h"
#include "Game/Hog/CHogDifficultySettings.h"
#include "Game/Map/CMap.h"
#include "Game/Map/Windows/CMapWindow.h"
#include "Game/Map/Windows/CMapWindowBase.h"
#include "Game/Online/CStatistics.h"
#include "Game/Services/DecorQuestButton.h"
#include "Game/Services/DecorScreen.h"
#include "Game/Services/HogRoundLevels.h"
#include "Game/Services/RewardsMap.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Common/GameCreators.h"
#include "engine/fs/CPath.h"

#include <vector>

namespace game
{

namespace
{

// Not owned. CreateStore sets it and Destroy clears it, so a reader has to test for null and must
// not keep the pointer past the map window.
CDecorStore* g_CurrentStore = nullptr;
// Read at each CreatePanel and left alone by Destroy, so one factory serves every later map
// window.
DecorPanelFactory g_PanelFactory = nullptr;

class CWindowDecorScreen final : public IDecorScreen
{
public:
    explicit CWindowDecorScreen(ob::gui::CWindow& window) : m_Window(&window) {}

    // The registry and its users share this object, so it can outlive the window. With the pointer
    // null both casts below yield null, and the setters do nothing.
    void Forget() { m_Window = nullptr; }
    ob::gui::BaseWidgetPtr GetWindowWidget() override { return ob::gui::BaseWidgetPtr(m_Window); }
    void SetInputOff(bool off) override
    {
        if (auto* map = dynamic_cast<CMapWindowBase*>(m_Window))
            map->SetInputOff(off);
    }
    // Needs a full CMapWindow, whereas input can be switched off on any CMapWindowBase; a window
    // of another type ignores the call.
    void SetDecorMode(bool on) override
    {
        if (auto* map = dynamic_cast<CMapWindow*>(m_Window))
            map->SetDecorMode(on);
    }
    ob::misc::IntVector GetScreenSize() override { return game::GetScreenSize(); }
    void SendGetDecor(const std::string& decorId) override { CStatistics::SendDecorGot(decorId); }

private:
    ob::gui::CWindow* m_Window; // cleared before the window goes
};

// The rewards' decor hooks answered by the store; everything else by the seam beneath.
class CDecorRewards final : public IRewardsMap
{
public:
    explicit CDecorRewards(std::shared_ptr<IRewardsMap> below) : m_Below(std::move(below)) {}

    CDropManager* GetCurrentMapDropManager() override { return m_Below->GetCurrentMapDropManager(); }
    const ob::gui::CBaseWidget* GetMapWindow() override { return m_Below->GetMapWindow(); }
    bool GetMapStateFlag(std::string_view name) override { return m_Below->GetMapStateFlag(name); }
    bool IsVisitShown() override { return m_Below->IsVisitShown(); }
    CDropManager* GetFriendMapDropManager() override { return m_Below->GetFriendMapDropManager(); }
    const ob::gui::CBaseWidget* GetFriendMapScreen() override { return m_Below->GetFriendMapScreen(); }
    // A name the current store knows is handled here and reported as granted. An unknown name, or
    // a call while no store exists, goes to the service beneath, whose answer is returned.
    bool GrantDecor(std::string_view resourceName) override
    {
        CDecorItem* decor = g_CurrentStore != nullptr ? g_CurrentStore->FindDecor(resourceName) : nullptr;
        if (decor == nullptr)
            return m_Below->GrantDecor(resourceName);
        decor->OnCollected();
        return true;
    }
    // The panel's answer is final, even a null slot; the service beneath is asked only while no
    // panel is registered.
    ob::gui::WidgetPtr GetDecorDropSlot() override
    {
        IDecorPanel* panel = g_CurrentStore != nullptr ? g_CurrentStore->GetPanel() : nullptr;
        return panel != nullptr ? panel->GetDropSlot() : m_Below->GetDecorDropSlot();
    }
    ob::gui::WidgetPtr FindQuestWidgetSpendingArtefact(std::string_view artefact) override
    {
        return m_Below->FindQuestWidgetSpendingArtefact(artefact);
    }
    bool AddQuestConditionProgress(std::string_view artefact, int32_t count) override
    {
        return m_Below->AddQuestConditionProgress(artefact, count);
    }
    std::optional<ob::misc::FloatVector> GetMapBoosterTargetPosition(std::string_view booster) override
    {
        return m_Below->GetMapBoosterTargetPosition(booster);
    }

    // Shared ownership keeps the wrapped service alive for as long as anyone holds this adapter.
    // No Forget is needed here, because the store is looked up through g_CurrentStore on each
    // call.
    std::shared_ptr<IRewardsMap> m_Below;
};

class CQuestButton final : public IDecorQuestButton
{
public:
    explicit CQuestButton(CDecorQuest& quest) : m_Quest(&quest) {}

    void Forget() { m_Quest = nullptr; }
    void OnDecorQuestButton() override
    {
        if (m_Quest != nullptr)
            m_Quest->OnDecorQuestButton();
    }

private:
    CDecorQuest* m_Quest; // cleared before the quest goes
};

// The time purchase's level of a decor quest round: the map's decor quest's; an event round's level is
// what was installed before.
class CDecorRoundLevels final : public IHogRoundLevels
{
public:
    CDecorRoundLevels(CDecorQuest& quest, std::shared_ptr<IHogRoundLevels> events)
        : m_Quest(&quest), m_Events(std::move(events))
    {
    }
    void Forget() { m_Quest = nullptr; }
    // Independent of the quest, so it goes on answering after Forget; 0 when no earlier service
    // was installed.
    int GetEventLevelForScore(int total) override
    {
        return m_Events ? m_Events->GetEventLevelForScore(total) : 0;
    }
    int GetDecorQuestLevelForScore(int total) override
    {
        return m_Quest != nullptr ? m_Quest->GetLevelForScore(total) : 0;
    }
    const std::shared_ptr<IHogRoundLevels>& Events() const { return m_Events; }

private:
    CDecorQuest* m_Quest; // cleared before the quest goes
    std::shared_ptr<IHogRoundLevels> m_Events;
};

class CDecorMapDecorations final : public IMapDecorations
{
public:
    void InitChest() override {}

    // Starts from a clean slate, so a second call replaces the first store instead of stacking
    // adapters. With no state or no current map it ends there, and the null m_Store and m_Quest
    // turn the other methods into no-ops.
    void CreateStore(ob::gui::CWindow& window, CMapState* state) override
    {
        Destroy();
        CMap* map = CMap::Current();
        if (state == nullptr || map == nullptr)
            return;
        m_Screen = std::make_shared<CWindowDecorScreen>(window);
        m_PreviousScreen = InstallService<IDecorScreen>(m_Screen);
        // The service beneath has to be fetched before this adapter is installed; fetched
        // afterwards, it would be the adapter itself and every forwarded call would recurse.
        m_Rewards = std::make_shared<CDecorRewards>(Service<IRewardsMap>());
        m_PreviousRewards = InstallService<IRewardsMap>(m_Rewards);
        m_Store = std::make_unique<CDecorStore>(map->GetMapScene(), *state);
        g_CurrentStore = m_Store.get();
        // The quest is built on the store, so the store must exist first. The scores are copied
        // into a vector of their own, as the settings object lives only until the end of this
        // method.
        m_Quest = std::make_unique<CDecorQuest>(*m_Store, state->m_DecorQuest, map->GetMapScene());
        const CHogDifficultySettings settings(ob::fs::CPath::FromUtf8(kDecorHogInfoPath));
        m_Quest->SetDifficultyScores(std::vector<int>(settings.needed_score_for_difficulty.begin(),
                                                      settings.needed_score_for_difficulty.end()));
        m_Button = std::make_shared<CQuestButton>(*m_Quest);
        m_PreviousButton = InstallService<IDecorQuestButton>(m_Button);
        // Fetched before the install for the same reason as the rewards. The adapter keeps it,
        // which is why there is no separate member for the previous levels.
        const std::shared_ptr<IHogRoundLevels> events = Service<IHogRoundLevels>();
        m_Levels = std::make_shared<CDecorRoundLevels>(*m_Quest, events);
        InstallService<IHogRoundLevels>(m_Levels);
    }
    ob::gui::WidgetPtr CreatePanel() override
    {
        if (!m_Store || g_PanelFactory == nullptr)
            return {};
        return g_PanelFactory(*m_Store);
    }
    void InitPanel() override
    {
        if (IDecorPanel* panel = m_Store ? m_Store->GetPanel() : nullptr)
            panel->Relayout();
    }
    void UpdateQuest() override
    {
        if (m_Quest)
            m_Quest->Tick();
    }
    void SetDecorMode(bool on) override
    {
        if (m_Store)
            m_Store->SetDecorMode(on);
    }
    // Prefers the panel, whose selection makes the store select the same id, so the two stay in
    // step; going straight to the store would leave the panel's own selection behind.
    void SelectDecor(const std::string& name) override
    {
        if (!m_Store)
            return;
        if (IDecorPanel* panel = m_Store->GetPanel())
            panel->Select(ob::ShortString(name.c_str()));
        else
            m_Store->Select(ob::ShortString(name.c_str()));
    }
    // Can be called repeatedly or before CreateStore, since each part is tested first. Adapters
    // are told to forget their target before that target is destroyed, because others may still
    // hold them.
    void Destroy() override
    {
        CServiceRegistry& registry = CServiceRegistry::Instance();
        if (m_Button)
        {
            m_Button->Forget();
            // Puts the earlier service back only if ours is still the installed one; otherwise a
            // service installed later over it would be thrown out. The same test guards the other
            // three.
            if (registry.Get<IDecorQuestButton>() == m_Button)
                InstallService<IDecorQuestButton>(std::move(m_PreviousButton));
        }
        m_Button.reset();
        m_PreviousButton.reset();
        if (m_Levels)
        {
            m_Levels->Forget();
            if (registry.Get<IHogRoundLevels>() == m_Levels)
                InstallService<IHogRoundLevels>(m_Levels->Events());
        }
        m_Levels.reset();
        // Cleared before the store is destroyed, so a lookup made during its destruction finds
        // none and the rewards adapter falls back to the service beneath.
        g_CurrentStore = nullptr;
        m_Store.reset();
        m_Quest.reset();
        if (m_Rewards && registry.Get<IRewardsMap>() == m_Rewards)
            InstallService<IRewardsMap>(std::move(m_PreviousRewards));
        m_Rewards.reset();
        m_PreviousRewards.reset();
        if (m_Screen)
        {
            m_Screen->Forget();
            if (registry.Get<IDecorScreen>() == m_Screen)
                InstallService<IDecorScreen>(std::move(m_PreviousScreen));
        }
        m_Screen.reset();
        m_PreviousScreen.reset();
    }

private:
    std::unique_ptr<CDecorStore> m_Store;
    std::unique_ptr<CDecorQuest> m_Quest;
    std::shared_ptr<CQuestButton> m_Button;
    std::shared_ptr<IDecorQuestButton> m_PreviousButton;
    std::shared_ptr<CDecorRoundLevels> m_Levels;
    std::shared_ptr<CWindowDecorScreen> m_Screen;
    std::shared_ptr<IDecorScreen> m_PreviousScreen;
    std::shared_ptr<CDecorRewards> m_Rewards;
    std::shared_ptr<IRewardsMap> m_PreviousRewards;
};

} // namespace

void SetDecorPanelFactory(DecorPanelFactory factory)
{
    g_PanelFactory = factory;
}

// Each call makes a separate object with its own store, yet all of them share g_CurrentStore,
// which follows the latest CreateStore or Destroy.
std::shared_ptr<IMapDecorations> MakeDecorMapDecorations()
{
    return std::make_shared<CDecorMapDecorations>();
}

// The store binds its records to objects of a scene that already exists, so these creators have to
// be provided before a map scene is loaded.
void ProvideDecorCreators()
{
    CGameCreators::Instance().ProvideMapObject(kDecorPlaceType, &CreateDecorPlaceObject);
    CGameCreators::Instance().ProvideMapObject(kDecorQuestPlaceType, &CreateDecorQuestPlaceObject);
}

CDecorStore* CurrentDecorStore()
{
    return g_CurrentStore;
}

// Takes no ownership. The rewards adapter sees this store too, and the next CreateStore or Destroy
// overwrites it.
void SetCurrentDecorStoreForTests(CDecorStore* store)
{
    g_CurrentStore = store;
}

} // namespace game
