#pragma once
// game::CChest: the timed treasure of the player's map, the scene object "chest" of type "Chest".
// When its unlock trigger is complete and the chest schedule has a current entry it has not served,
// it starts: it takes a map booster as its prize, shows its hidden-object scene and gives the player
// "play_time" seconds. Won chest rounds add score; at "score_for_chest" the chest comes into view and
// plants the pieces of its required collection in other scenes of the map. Paying the requirements
// opens it: the prize drops and a cooldown starts. Out of time, the player may buy an extension.
//
// Modes: 0 idle, 1 starting (passes into 2 at once), 2 searching, 5 found, 6 waiting to be opened,
// 8 opening, 10 cooldown. Times are whole wall-clock seconds. Main thread only; callbacks handed to
// windows, the drop manager and the scheduler hold the chest's alive token weakly.

#include "Game/Economy/CFund.h"
#include "Game/Hog/Windows/HogRound.h"
#include "Game/Schedules/CAppearanceScheduler.h"
#include "Game/Services/EconomyMap.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Common/CSignal.h"
#include "Game/Windows/Rewards/CAttentionEffect.h"
#include "engine/ObString.h"
#include "engine/core/CSettingsGroup.h"
#include "qe/CSceneObject.h"
#include "qe/actions/CAction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qe
{
class CClipObject;
}

namespace game
{

class CMapBooster;
class CProgressBar;
class CRelaxingHiddenObjects;
class IMapTrigger;

inline constexpr char kChestsConfigPath[] = "properties/map/Chests.xml";
inline constexpr char kChestObjectName[] = "chest";

class CChest : public qe::CGroupObject, public IHogObserver, public IChestScheduleOwner
{
public:
    enum Mode : int
    {
        kIdle = 0,
        kStarting = 1,
        kSearching = 2,
        kFound = 5,
        kWaiting = 6,
        kOpening = 8,
        kCooldown = 10,
    };
    static constexpr int64_t kDefaultShowWindowCooldown = 14400;
    // How long the chest must have been ready before it starts from idle.
    static constexpr int64_t kReadyDelaySeconds = 3;
    // The main clip's countdown for a clip of length 0.
    static constexpr int32_t kEmptyClipMs = 1000;

    // Takes the game state's chest state when there is one.
    explicit CChest(qe::CScene* scene);
    // A copy of the group with the same state; nothing running, not initialised.
    CChest(const CChest& other);
    ~CChest() override;

    qe::CSceneObject* Clone() const override { return new CChest(*this); }
    void Update() override;
    bool OnClick(const ob::misc::IntVector& point) override;

    // The saved state the chest works on (tests and the game state's owner); before Init.
    void BindState(CChestState& state);
    // The configuration document to read instead of "properties/map/Chests.xml"; before Init.
    void UseConfig(ob::core::SettingsGroupPtr document) { m_ConfigDocument = std::move(document); }
    void Init();
    void LoadConfig(const ob::core::CSettingsGroup& document);

    void SetMode(int mode);
    // Main-clip changes: the callback runs once the clip's length has run out.
    void ShowClip(qe::CClipObject* clip, std::function<void()> callback);
    // Fades the main clip's alpha while `clip` plays, then runs the callback; at once without either.
    void FadeClip(qe::CClipObject* clip, std::function<void()> callback, float from, float to);

    // IHogObserver: a won chest round.
    void OnHogCompleted(int32_t score, int32_t timeBonus, int32_t boosterBonus) override;

    bool IsTimeUp() const override;
    bool HasNewScheduleEntry() const;
    void OpenStartWindow() override;
    void OpenTimeoutWindow();
    void ShowOfflineInfo() override;
    void FocusChest(bool withArrow);
    void DropPrize();
    // Adds or removes the chest's button in the map's services list.
    void UpdateServiceButton();
    // The time-out window's purchase: the whole "continue_price" or nothing; paid, the deadline
    // becomes now + "continue_time" in the same save. False when refused.
    bool PayExtension();

    ob::ShortString PickBooster() const;
    void PickHog();
    void BindHogClips();

    // The required collection and its drops.
    void PickCollection();
    void TakeCollectionArtefacts();
    void UpdateRequirements();
    void PlanArtefactDrops();
    bool IsDropStillNeeded(const BalanceModeRule& rule);
    std::set<ob::ShortString> GetArtefactDropNames(const ob::ShortString& hogId);
    ArtefactList GetArtefactDrops(const ob::ShortString& hogId);
    void CountDropPassing(const ob::ShortString& hogId);

    // IChestScheduleOwner
    CChestState& GetChestState() override { return *m_State; }
    int GetChestMode() const override { return m_Mode; }
    int64_t GetShowWindowCooldown() const override { return m_ShowWindowCooldown; }
    void UpdateChest() override { Update(); }

    // What the windows read.
    int GetMode() const { return m_Mode; }
    CChestState& GetState() const { return *m_State; }
    CChestScheduler& GetScheduler() { return *m_Scheduler; }
    const std::shared_ptr<CMapBooster>& GetPrizeBooster() const { return m_PrizeBooster; }
    const CFundRates& GetRequirements() const { return m_Requirements; }
    int32_t GetPlayTime() const { return m_PlayTime; }
    int32_t GetCooldown() const { return m_CooldownTime; }
    int32_t GetContinueTime() const { return m_ContinueTime; }
    int32_t GetContinuePrice() const { return m_ContinuePrice; }
    int32_t GetScoreForChest() const { return m_ScoreForChest; }
    int32_t GetGamesForChest() const { return m_GamesForChest; }
    bool IsTimeoutWindowOpen() const { return m_TimeoutWindowOpen; }
    bool IsInfoWindowOpen() const { return m_InfoWindowOpen; }
    bool IsInitialised() const { return m_Initialised; }
    const std::vector<BalanceModeRule>& GetDropRules() const { return m_DropRules; }
    const std::set<ob::ShortString>& GetHogIds() const { return m_HogIds; }
    const std::set<ob::ShortString>& GetCollectionIds() const { return m_CollectionIds; }
    qe::CClipObject* GetMainClip() const { return m_MainClip; }
    qe::CSceneObject* GetHogIcons() const { return m_HogIcons; }
    qe::CSceneObject* GetProgressBar() const { return m_ProgressBarObject; }
    std::weak_ptr<void> GetAliveToken() const { return m_Alive; }
    // The round price for a round in the chest's scene: capacity / "games_for_chest" of wood, food
    // and gold.
    CFundRates GetBaseRoundPrice() const;

    CSignal<> changed;

private:
    qe::CClipObject* FindClip(const char* name) const;
    void UpdateHogIcons();
    void CreateProgressBar();
    void UpdateProgressBar();
    void ShowProgressBar(bool shown);
    void RunModeChecks();
    void OnTimeoutClosed(int result, int modeAtOpen);
    void OnFinishClosed();
    std::shared_ptr<IMapTrigger> BuildTrigger(const ob::core::CSettingsGroup& element);
    // A callback that runs only while the chest lives.
    std::function<void()> Guarded(std::function<void()> call) const;

    std::unique_ptr<CChestScheduler> m_Scheduler;
    qe::actions::CActionRunner m_Runner;
    CAttentionEffect m_Attention;
    std::shared_ptr<IMapTrigger> m_UnlockTrigger;
    qe::CClipObject* m_HogAppear = nullptr;
    qe::CClipObject* m_HogShow = nullptr;
    qe::CClipObject* m_HogDisappear = nullptr;
    qe::CClipObject* m_ChestShow = nullptr;
    qe::CClipObject* m_ChestOpen = nullptr;
    qe::CClipObject* m_ChestTimeout = nullptr;
    qe::CClipObject* m_BubbleLoop = nullptr;
    qe::CClipObject* m_BubbleAppear = nullptr;
    qe::CClipObject* m_BubbleDisappear = nullptr;
    qe::CSceneObject* m_HogIcons = nullptr;
    qe::CClipObject* m_Arrow = nullptr;
    CChestState* m_State = nullptr;
    std::unique_ptr<CChestState> m_OwnState; // until the game state's is bound
    int m_Mode = kIdle;
    qe::CClipObject* m_MainClip = nullptr;
    int32_t m_MainClipCountdown = 0;
    std::function<void()> m_MainClipDone;
    qe::CClipObject* m_TransitionClip = nullptr;
    std::function<void()> m_TransitionDone;
    qe::actions::ActionPtr m_FadeAction;
    int32_t m_PlayTime = 0;
    int32_t m_CooldownTime = 0;
    int32_t m_ContinueTime = 0;
    int32_t m_ContinuePrice = 0;
    int32_t m_ScoreForChest = 0;
    int32_t m_GamesForChest = 0;
    int32_t m_Push = 0;
    int64_t m_ShowWindowCooldown = kDefaultShowWindowCooldown;
    std::shared_ptr<CMapBooster> m_PrizeBooster;
    std::set<ob::ShortString> m_HogIds;
    std::set<ob::ShortString> m_BoosterIds;
    std::set<ob::ShortString> m_CollectionIds;
    ResourceList m_RequiredResources;
    CFundRates m_Requirements;
    CProgressBar* m_ProgressBar = nullptr;
    qe::CSceneObject* m_ProgressBarObject = nullptr;
    std::unique_ptr<CRelaxingHiddenObjects> m_Relaxing;
    int32_t m_ScenesDropForArtefact = 0;
    int32_t m_PassingsAll = 0;
    std::vector<BalanceModeRule> m_DropRules;
    int64_t m_FirstReadyTime = 0;
    bool m_TimeoutWindowOpen = false;
    bool m_InfoWindowOpen = false;
    bool m_Initialised = false;
    bool m_ButtonShown = false;
    bool m_GamesForChestLogged = false;
    ob::core::SettingsGroupPtr m_ConfigDocument;
    std::shared_ptr<char> m_Alive = std::make_shared<char>();
};

// The current map scene's top-level object "chest", when it is a chest; null otherwise.
CChest* FindChestObject();

// Registers the scene-object type "Chest" (tests); ProvideChestCreators hands it to the game's
// registrations.
void RegisterChestType();
void ProvideChestCreators();
qe::CSceneObject* CreateChestObject(qe::CScene* scene);

// What the hidden-object entries ask of the current map's chest (IHogChestLoot).
class IHogChestLoot;
std::shared_ptr<IHogChestLoot> MakeHogChestLoot();
class IMapDecorations;
// The map window's chest: the current map's chest initialised once the camera is restored; the
// decorations' part (the decor store, its panel and quest) goes to `rest`.
std::shared_ptr<IMapDecorations> MakeChestMapDecorations(std::shared_ptr<IMapDecorations> rest);

// What the economy reads of the current map's chest (IEconomyMap).
std::optional<EconomyChestView> GetCurrentChestView();
std::set<std::string> GetCurrentChestDropArtefacts(std::string_view sceneId);

} // namespace game
