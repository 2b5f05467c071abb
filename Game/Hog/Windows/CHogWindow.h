#pragma once
// game::CHogWindow: the full-screen window in which one hidden-object round is played. It owns the
// round's parts (interface changer, score, view, scene effects, HUD, mechanics, punishment
// controller, the queue of boosters), drives them every frame, routes input to them, pauses them
// behind the pause, punishment and time purchase windows, plays the clip windows of timed rounds and
// tells the round's observer how it ended. At most one exists at a time (Current). Main thread only.
//
// The hint side: a pressed hint button spends a charge and opens the hint's view (through the hints'
// factory); the view runs until it is finished. A hint never used before is first explained by a
// tutorial clip or two over the buttons, and the buttons glow after a while without a hint.

#include "Game/Data/HogDescription.h"
#include "Game/Hog/CHogPunishmentController.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Hog/PassingListGenerators.h"
#include "Game/Hog/Windows/IHogPunishmentHost.h"
#include "Game/Windows/Base/CWindow.h"
#include "engine/ObString.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace qe
{
class CSceneObject;
}
namespace ob::gui
{
class CClipWidget;
}

namespace game
{

class CHogBooster;
class CHogClipWindow;
class CHogDifficultySettings;
class CHogHint;
class CHogHintButton;
class CHogHintView;
class CHogMechanicsController;
class CHogSceneEffects;
class CHogSingleObjectsScore;
class CHogState;
class CHogView;
class CRelaxingHiddenObjects;
class IHogHud;
class IHogObserver;

// What the opener hands the window. Nothing here is owned by the window; all of it outlives it.
struct HogWindowArgs
{
    ob::ShortString hogId;
    CHogState* state = nullptr; // play kind set; "mode" 5 becomes 0
    const CHogDifficultySettings* settings = nullptr;
    IHogObserver* observer = nullptr;
    // The observer's liveness, when it can go before the window (a map object): once expired the
    // observer hears nothing more.
    std::weak_ptr<const void> observerAlive;
    CHogHint* friendHint = nullptr; // the hint a friend lent in the start window
    // The opener's rest counters of the scene's objects (the hog entry's, the chest's, the decor
    // quest's; an event passes those of the map's entry of the same scene, or none).
    CRelaxingHiddenObjects* restCounters = nullptr;
    // The opening hog entry's name, under which the statistics count an adventure round's hints.
    ob::ShortString placeName;
};

class CHogWindow : public CWindow, public IHogWindow, public IHogPunishmentHost
{
public:
    // The logical screen the layout is made for; wider screens move the right-hand widgets.
    static constexpr float kLayoutWidth = 2048.0f;
    static constexpr float kScreenWidth = 2732.0f;
    static constexpr float kScreenHeight = 1536.0f;

    explicit CHogWindow(const HogWindowArgs& args);
    ~CHogWindow() override;

    // The round being played, or null.
    static CHogWindow* Current();

    // ---- engine and window slots
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    bool OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag) override;
    bool OnMouseMove(const ob::misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnDoubleClick(const ob::misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnTap(const ob::misc::IntVector& point, bool broadcast) override;
    bool OnDoubleTap(const ob::misc::IntVector& point, bool broadcast) override;
    // The two-value gesture: the pinch (a = scale, value = phase).
    bool OnGesture28(const ob::misc::IntVector& point, float a, float b, int32_t value,
                     bool broadcast) override;
    bool OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void Update() override;
    void Show() override;
    // Ends the round's combo lesson flag, then hides.
    bool Hide() override;
    void Close() override;
    void CreateTutorialWidget() override;
    void FitToScreen();

    // ---- the round
    // The one exit of a round.
    void FinishRound(bool won, bool failed, bool aborted, int32_t score, int32_t timeBonus,
                     int32_t mapBonus) override;
    void OnAllObjectsFound();
    void OnTimeOut();
    void UseBoughtFreezing();
    void SetPaused(bool paused, bool dim) override;
    void OpenPauseWindow();
    // Opens the clip window over the round (the event's end clips come through here).
    void ShowClipWindow(const ob::ShortString& clipName);
    void CloseAfterClip(bool won);
    void StartNextBooster(bool first);

    CHogClipWindow* GetClipWindow() const { return m_ClipWindow; }
    // The event sets it when its server answered while no clip window was open.
    void SetClipWindowAutoClose(bool close) { m_ClipWindowAutoClose = close; }
    bool IsTapsNotJudged() const { return m_TapsNotJudged; }
    void SetTapsNotJudged(bool value) override { m_TapsNotJudged = value; }
    bool HitsHudPanel(const ob::misc::IntVector& point) override { return InsideHudPanel(point); }
    bool IsDestroyingWindow() const { return m_Destroying; }
    int32_t GetTimeLimitMs() const { return m_TimeLimitMs; }
    int32_t GetSearchMode() const { return m_SearchMode; }
    const ob::ShortString& GetHogId() const { return m_HogId; }
    const std::vector<qe::CSceneObject*>& GetRoundObjects() const { return m_RoundObjects; }
    const std::deque<CHogBooster*>& GetBoosterQueue() const { return m_BoosterQueue; }
    bool IsFreezingBought() const { return m_FreezingBought; }
    IHogHud* GetHud() const override { return m_Hud.get(); }

    // ---- hints
    // Lets go of the running view; the score and its button forget it.
    void ClearActiveHint() override;
    // Opens the view of the button's hint and tells whom it concerns.
    void StartHint(CHogHintButton& button);
    // The first-use tutorial of the hint on its button; false when no clip of it exists or one runs.
    bool StartHintTutorial(ob::gui::CBaseWidget& button, const std::string& hintName);
    void NextHintTutorialStep();
    // The combo lesson of the first round in "hidden_square" (after each find): the camera shows the
    // whole scene and, once it has moved, the tutorial is told the next object to find.
    void OnHogObjectFound();
    // Both glows fade out over 250 ms, then hide.
    void FadeOutGlow();
    void HideGlow();

    const std::shared_ptr<CHogHintView>& GetActiveHint() const { return m_ActiveHint; }
    const ob::ShortString& GetActiveHintButton() const { return m_ActiveHintButton; }
    // 0 none, 2 the description clip, 3 the kind clip.
    int32_t GetHintTutorialPhase() const { return m_HintTutorialPhase; }
    ob::gui::CClipWidget* GetTutorialClipWidget() const { return m_TutorialClipWidget.get(); }
    bool IsGlowShowing() const { return m_GlowShowing; }
    int32_t GetIdleTime() const { return m_IdleTime; }

    // ---- IHogWindow
    ob::gui::CBaseWidget& GetWidget() override { return *this; }
    CHogState& GetRoundState() override { return *m_State; }
    CHogView* GetView() override { return m_View.get(); }
    std::vector<CHogHint*> GetHints() const override { return m_RoundHints; }
    CHogHint* GetFriendHint() const override { return m_FriendHint; }
    bool IsRoundFinished() const override { return m_Finished; }
    bool IsTimeFrozen() const override { return m_TimeFrozen; }
    int32_t GetPausedCount() const override;
    // Disabled: every hint button and its buy button. Enabled: each button with charges, and the buy
    // button of one without charges unless it holds the friend hint.
    void SetHintButtonsDisabled(bool disabled) override;
    std::shared_ptr<CHogHintView> GetActiveHintView() const override { return m_ActiveHint; }
    ob::gui::CBaseWidget* GetPressedHintButton() const override;
    bool ShowHintTutorial(ob::gui::CBaseWidget& button, const std::string& hintName) override
    {
        return StartHintTutorial(button, hintName);
    }
    int32_t GetApplicationTimeMs() const override;
    void ShowModalChild(const ob::gui::WindowPtr& child) override;
    CHogScore* GetScore() override;
    CHogMechanicsController* GetMechanics() override { return m_Mechanics.get(); }
    CHogInterfaceChanger* GetInterfaceChanger() override { return m_Changer.get(); }
    int32_t GetFrameDeltaMs() const override;
    void SetTimeFrozen(bool frozen) override { m_TimeFrozen = frozen; }
    void ApplyTimeFreeze() override { UseBoughtFreezing(); }
    void AddToTimeLimit(int32_t ms) override;
    void DimScene() override;
    void UndimScene() override;
    void FailRound() override { OnTimeOut(); }
    std::vector<CHogBooster*> GetUsedBoosters() const override { return m_RoundBoosters; }
    void AddUsedBooster(CHogBooster& booster) override;

    // ---- IHogPunishmentHost
    CWindow& GetHostWindow() override { return *this; }
    std::weak_ptr<const void> GetAliveToken() const override { return m_Alive; }
    bool IsDestroying() const override { return m_Destroying; }

private:
    void CreateRoundParts(const HogWindowArgs& args);
    HogPassingList BuildPassingList(CRelaxingHiddenObjects* rest);
    void CollectClearRects();
    void RefreshObjectsCount();
    void OnClipWindowClosed(const CHogClipWindow* window, int result);
    void OnPauseWindowClosed(int result);
    void OnBoosterFinished(CHogBooster* booster, bool first);
    void PauseFromCloseButton();
    bool IsIntroQuestComplete() const;
    bool InsideHudPanel(const ob::misc::IntVector& point);
    void ReportOnClosed(bool won, bool failed, int32_t score, int32_t timeBonus, int32_t mapBonus);
    // The hint side (CHogWindowHints.cpp).
    void CollectRoundHints();
    void OnHintButtonPressed(CHogHintButton& button);
    void ReportHintUse(const CHogHint& hint);
    bool ShowHintTutorialClip(const ob::ShortString& name);
    void FadeOutHintTutorial();
    static void OnHintTutorialFaded(void* window, qe::actions::CAction& action);
    static void OnGlowFaded(void* window, qe::actions::CAction& action);
    void UpdateHintView();
    void UpdateIdleGlow(int32_t dt);
    bool IsHintTutorialRunning() const { return m_HintTutorialPhase != 0; }
    void OnComboCameraSettled();
    // "hidden_witch": the tutorial overlay's areas over the first round's objects.
    void PlaceWitchTutorialAreas();
    void PlaceHintLessonAreas();
    void DrawDebugObjects(ob::graphics::CRenderer& renderer);

    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
    ob::ShortString m_HogId;
    HogDescription m_Description;
    CHogState* m_State = nullptr;
    const CHogDifficultySettings* m_Settings = nullptr;
    IHogObserver* m_Observer = nullptr;
    std::weak_ptr<const void> m_ObserverAlive;
    bool m_ObserverTracked = false;
    // The observer while it lives; null without one or once it went.
    IHogObserver* LiveObserver() const;
    CHogHint* m_FriendHint = nullptr;
    int32_t m_SearchMode = 0;
    int32_t m_PlayKind = 0;
    int32_t m_TimeLimitMs = 0;

    // Deleted in the destructor in the order mechanics, HUD, changer, punishment, score, view, effects.
    std::unique_ptr<CHogInterfaceChanger> m_Changer;
    std::unique_ptr<CHogSingleObjectsScore> m_Score;
    std::unique_ptr<CHogView> m_View;
    std::unique_ptr<CHogSceneEffects> m_Effects;
    std::unique_ptr<IHogHud> m_Hud;
    std::unique_ptr<CHogMechanicsController> m_Mechanics;
    std::unique_ptr<CHogPunishmentController> m_Punishment;

    std::vector<qe::CSceneObject*> m_RoundObjects;
    std::vector<CHogHint*> m_RoundHints;
    std::vector<CHogBooster*> m_RoundBoosters;
    std::deque<CHogBooster*> m_BoosterQueue;
    std::vector<ob::ShortString> m_HudPanelNames;
    ob::ShortString m_PlaceName;

    // The running hint view; the button that holds it and the one last pressed.
    std::shared_ptr<CHogHintView> m_ActiveHint;
    ob::ShortString m_ActiveHintButton;
    ob::misc::CRefPtr<CHogHintButton> m_PressedHintButton;
    // The hint tutorial.
    int32_t m_HintTutorialPhase = 0;
    ob::misc::CRefPtr<CHogHintButton> m_TutorialButton;
    ob::ShortString m_TutorialDescriptionClip;
    ob::ShortString m_TutorialKindClip;
    bool m_KindClipWanted = false;
    ob::misc::CRefPtr<ob::gui::CClipWidget> m_TutorialClipWidget;
    int32_t m_SavedHintLifetime = 0;
    // The idle glow over the hint buttons.
    ob::misc::CRefPtr<ob::gui::CBaseWidget> m_Glow1;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> m_Glow2;
    int32_t m_IdleTime = 0;
    bool m_GlowShowing = false;

    CHogClipWindow* m_ClipWindow = nullptr;
    bool m_ClipWindowAutoClose = false;
    bool m_AllFound = false;
    bool m_Finished = false;
    bool m_TapsNotJudged = false;
    bool m_FreezingBought = false;
    bool m_TimeFrozen = false;
    bool m_Destroying = false;
    bool m_DebugRender = false;
};

} // namespace game
