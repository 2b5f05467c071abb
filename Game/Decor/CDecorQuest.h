#pragma once
// game::CDecorQuest: the timed side quest of the map. Once its unlock trigger is done, the decor
// scheduler announces a hidden-object scene; for "play_time" seconds the player plays rounds of it,
// each paying greenfires by its total score; at "fires_for_decor" greenfires they are spent and the
// quest's decor drops, to be collected into the decor panel. Out of time, the player may buy
// "continue_time" more seconds for "continue_price" crystals or lose the greenfires.
//
// Modes: 0 locked, 1 waiting for a schedule entry, 2 active. Times are whole wall-clock seconds,
// "last_show_time" milliseconds. Main thread only; callbacks handed to windows and the drop manager
// hold the quest's alive token weakly.
//
// game::CDecorQuestPlace is its scene object ("decorquest", type "DecorQuest").

#include "Game/Hog/Windows/HogRound.h"
#include "Game/Schedules/CAppearanceScheduler.h"
#include "Game/Windows/Rewards/CAttentionEffect.h"
#include "engine/ObString.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CWidget.h"
#include "qe/CSceneObject.h"
#include "qe/actions/CAction.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace qe
{
class CClipObject;
}

namespace game
{

class CDecorItem;
class CDecorQuest;
class CDecorQuestState;
class CDecorStore;
class CRelaxingHiddenObjects;
class IMapTrigger;

inline constexpr char kDecorQuestConfigPath[] = "properties/decor_quest.xml";
inline constexpr char kDecorQuestObjectName[] = "decorquest";
inline constexpr char kDecorQuestPlaceType[] = "DecorQuest";
inline constexpr char kGreenfire[] = "greenfire";
inline constexpr char kDecorQuestWidgetTemplate[] = "decor_quest_widget";

class CDecorQuestPlace : public qe::CGroupObject
{
public:
    enum State : int
    {
        kHidden = 0,
        kAppearing = 1,
        kShown = 2,
        kDisappearing = 3,
    };

    explicit CDecorQuestPlace(qe::CScene* scene);
    CDecorQuestPlace(const CDecorQuestPlace& other);
    ~CDecorQuestPlace() override;

    qe::CSceneObject* Clone() const override { return new CDecorQuestPlace(*this); }
    void Update() override;
    // Starts a round when shown; every tap is consumed.
    bool OnClick(const ob::misc::IntVector& point) override;

    // Binds the clips and, once, clones the scene's "progress_bar" to the child "progress" (before
    // "house_progressbar_layer") and the scene's "hog_icons" to the child "icon" (before the place).
    void Bind(CDecorQuest* quest);
    void Appear();
    void Disappear();
    void ScrollToArea();
    // With on, a copy of the child "arrow" in "arrow_layer" (made once) plays its attention effect;
    // then the camera scrolls to the place.
    void ShowArrow(bool on);
    ob::misc::FloatVector GetAreaPosition() const;
    int GetState() const { return m_State; }
    qe::CClipObject* GetArrow() const { return m_Arrow; }
    void ShowProgressBar(bool shown);
    // The bar shows the share gone of the period of periodSeconds ending at endSeconds; nothing
    // without a bar, an end or a period.
    void ShowPeriod(int64_t endSeconds, int32_t periodSeconds);
    // Shows the child of the hog icons named for the search mode, hides the others; an empty name
    // hides them all.
    void SetHogMode(const ob::ShortString& modeName);
    // The loop clip shows the scene's clip asset, where and as large as it stood.
    void SetHogClip(const ob::ShortString& clipId);
    qe::CSceneObject* GetProgressBar() const { return m_ProgressBar; }
    qe::CSceneObject* GetHogIcons() const { return m_HogIcons; }

private:
    static void OnAppeared(void* self, qe::actions::CAction& action);
    static void OnDisappeared(void* self, qe::actions::CAction& action);

    CDecorQuest* m_Quest = nullptr;
    qe::CClipObject* m_Appear = nullptr;
    qe::CClipObject* m_Loop = nullptr;
    qe::CClipObject* m_Disappear = nullptr;
    qe::CSceneObject* m_ProgressBar = nullptr; // clones owned by the scene
    qe::CSceneObject* m_HogIcons = nullptr;
    qe::CClipObject* m_Arrow = nullptr;
    int m_State = kHidden;
    qe::actions::CActionRunner m_Actions;
    CAttentionEffect m_Attention;
};

class CDecorQuest : public IHogObserver, public IDecorScheduleOwner
{
public:
    enum Mode : int
    {
        kLocked = 0,
        kWaiting = 1,
        kActive = 2,
    };
    enum WindowKind : int
    {
        kAnnouncement = 0,
        kReminder = 1,
        kDecorEarned = 2,
        kTimeOut = 3,
    };
    enum ExitCode : int
    {
        kExitOk = 0,
        kExitOther = 1,
        kExitContinued = 2,
        kExitGoTo = 3,
    };
    static constexpr int64_t kDefaultShowWindowCooldownMs = 14400000;
    // How long the unlock conditions must have been done before the quest unlocks.
    static constexpr int64_t kUnlockDelaySeconds = 3;

    // Reads "properties/decor_quest.xml" unless `document` (holding "decor_quest") is given.
    CDecorQuest(CDecorStore& store, CDecorQuestState& state, qe::CScene* scene,
                const ob::core::CSettingsGroup* document = nullptr);
    CDecorQuest(const CDecorQuest&) = delete;
    CDecorQuest& operator=(const CDecorQuest&) = delete;
    ~CDecorQuest() override;

    // IDecorScheduleOwner
    CDecorQuestState& GetDecorQuestState() override { return *m_State; }
    void Tick() override;

    // IHogObserver: a failed round pays like a won one.
    void OnHogCompleted(int32_t score, int32_t timeBonus, int32_t mapBonus) override;
    void OnHogFailed(int32_t score, int32_t timeBonus, int32_t mapBonus) override
    {
        OnHogCompleted(score, timeBonus, mapBonus);
    }

    void UpdateMode();
    void SetMode(int mode);
    bool Activate();
    void OnDecorQuestButton();
    void StartRound();
    void ShowWindow(int kind, std::function<void(int)> callback);
    // The time-out window's purchase: the whole "continue_price" or nothing; paid, the timer becomes
    // now + "continue_time" in the same save. False when refused.
    bool PayContinuation();
    void DropGreenfires();
    void DecorEarned();
    void DropDecor();
    // In mode 2 the widget ("decor_quest_widget": "icon", "timer") shows the decor's quest icon at the
    // top of the map's quests list; in any other mode it leaves the list and is built afresh.
    void UpdateWidget();
    // The place's hog icon of the quest scene's search mode, while the hog state has a scene.
    void UpdateHogIcon();

    CDecorItem* GetDecor() const;
    int GetGreenfiresForScore(int score) const;
    // The level a round's total reached: the value of the last greenfire threshold not above it.
    int GetLevelForScore(int total) const { return GetGreenfiresForScore(total); }
    int GetMode() const { return m_Mode; }
    CDecorScheduler& GetScheduler() { return *m_Scheduler; }
    CDecorQuestPlace* GetPlace() const { return m_Place; }
    int32_t GetPlayTime() const { return m_PlayTime; }
    int32_t GetContinueTime() const { return m_ContinueTime; }
    int32_t GetContinuePrice() const { return m_ContinuePrice; }
    int32_t GetFiresForDecor() const { return m_FiresForDecor; }
    int32_t GetGamesPerSession() const { return m_GamesPerSession; }
    int64_t GetShowWindowCooldown() const { return m_ShowWindowCooldown; }
    const std::map<int, int>& GetGreenfires() const { return m_Greenfires; }
    // The "needed_score_for_difficulty" table of the quest's rounds.
    void SetDifficultyScores(std::vector<int> scores) { m_DifficultyScores = std::move(scores); }
    int GetPendingGreenfires() const { return m_PendingGreenfires; }
    const ob::ShortString& GetPendingDecor() const { return m_PendingDecor; }
    bool IsTimeoutShown() const { return m_TimeoutShown; }
    const ob::gui::WidgetPtr& GetWidget() const { return m_Widget; }
    std::weak_ptr<void> GetAliveToken() const { return m_Alive; }

private:
    void LoadConfig(const ob::core::CSettingsGroup& element);
    void OnAnnouncementResult(int code);
    void OnReminderResult(int code);
    void OnTimeoutResult(int code);
    void OnDecorEarnedResult(int code);
    void RemoveAllGreenfires();
    void FocusPlace();
    void Save();
    void BuildWidget();
    void PlayWidgetClip(const char* name);

    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
    CDecorStore& m_Store;
    CDecorQuestState* m_State;
    CDecorQuestPlace* m_Place = nullptr;
    std::unique_ptr<CDecorScheduler> m_Scheduler;
    std::shared_ptr<IMapTrigger> m_Trigger;
    int32_t m_PlayTime = 0;
    int32_t m_ContinueTime = 0;
    int32_t m_ContinuePrice = 0;
    int32_t m_FiresForDecor = 0;
    int32_t m_GamesPerSession = 0;
    int32_t m_Push = 0;
    int64_t m_ShowWindowCooldown = kDefaultShowWindowCooldownMs;
    std::map<int, int> m_Greenfires;
    std::vector<int> m_DifficultyScores;
    int m_Mode = kLocked;
    int64_t m_UnlockTime = 0;
    bool m_TimeoutShown = false;
    int m_PendingGreenfires = 0;
    ob::ShortString m_PendingDecor;
    ob::gui::WidgetPtr m_Widget;
    // The rest counters of the round's scene, made again when the scene changes.
    std::unique_ptr<CRelaxingHiddenObjects> m_Relaxing;
    ob::ShortString m_RelaxingHogId;
};

qe::CSceneObject* CreateDecorQuestPlaceObject(qe::CScene* scene);
void RegisterDecorQuestPlaceType();

} // namespace game
