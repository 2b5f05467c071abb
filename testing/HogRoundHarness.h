#pragma once
// A stand-in hidden-object window that hosts one round's real parts: the interface changer (which
// gives it the "hog_window" layout), the score and mechanics (the stand-ins of HogRoundStandIns.h
// until the real ones are plugged in), the view, the HUD and the scene effects when a view is given,
// and the round's boosters. Open builds them in the window's order; Frame feeds one frame in the
// window's order: clock, changer, HUD, effects and view, boosters, mechanics, then the widget tree
// (hint buttons, the freezing widget); Tap offers a tap to the HUD, then to the mechanics at the
// view's scene point. The "qe_actions" time group advances with each frame.
// Header-only: tests that use it link game_hog.

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/CHogBooster.h"
#include "Game/Hog/CHogClassicInterfaceChanger.h"
#include "Game/Hog/CHogHintView.h"
#include "Game/Hog/CHogSceneEffects.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/HogHudWidgets.h"
#include "Game/Hog/HogHuds.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/core/CTimeSystem.h"
#include "engine/gui/CWidget.h"
#include "testing/HogRoundStandIns.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace testing_support
{

// A hint view that only holds its fields: the round's parts read its lifetime and flags.
class CHogRoundTestHintView : public game::CHogHintView
{
public:
    CHogRoundTestHintView() : CHogHintView(ParamsT{}) {}
    void OnCameraChanged() override {}
    void Draw(ob::graphics::CRenderer&) override {}
    void Finish() override { m_Finished = true; }
    void Update() override {}
};

class CHogRoundWindow : public game::IHogWindow
{
public:
    // Play kind 0 adventure, 1 event, 3 decoration quest, 4 chest; the time limit of a timed round.
    CHogRoundWindow(int playKind, int32_t timeLimitMs, std::unique_ptr<game::CHogView> view = {})
        : m_Root(ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("hog_window_root"), 0, 0u)),
          m_State(nullptr, ob::ShortString("hog")), m_TimeLimitMs(timeLimitMs), m_View(std::move(view))
    {
        m_State.SetPlayMode(playKind);
        m_Root->SetSize(1024.0f, 768.0f);
        ob::core::CTimeSystem& time = ob::core::CTimeSystem::Instance();
        m_Actions = time.FindTimeGroup("qe_actions");
        if (m_Actions == nullptr)
            m_Actions = time.CreateTimeGroup("qe_actions");
    }
    ~CHogRoundWindow() override
    {
        for (game::CHogBooster* booster : m_Boosters)
            booster->Forget(*this);
    }

    // The changer (layout), the score, the changer's set-up, the first score state, the HUD handed to
    // "gui_hog_panel_list_widget", the effects.
    void Open(int32_t hudKind = 0)
    {
        m_Changer = game::CreateHogInterfaceChanger(m_State.GetPlayMode(), *this, m_TimeLimitMs);
        score = std::make_unique<CHogRoundTestScore>(m_Changer.get());
        m_Changer->Init();
        m_Changer->ShowScoreState(*score);
        if (m_View)
        {
            m_Hud = game::CreateHogHud(hudKind, m_View.get());
            if (auto* panel = dynamic_cast<game::CHogHudWidget*>(
                    game::FindChildWidget(*m_Root, "gui_hog_panel_list_widget")))
                panel->SetHud(m_Hud.get());
            m_Effects = std::make_unique<game::CHogSceneEffects>(m_View.get(), 768.0f);
        }
    }

    // Starts the boosters in ascending launch order; they count as used in the round.
    void StartBoosters(std::vector<game::CHogBooster*> boosters)
    {
        std::stable_sort(boosters.begin(), boosters.end(),
                         [](const auto* a, const auto* b)
                         { return a->GetLaunchOrder() < b->GetLaunchOrder(); });
        for (game::CHogBooster* booster : boosters)
        {
            AddUsedBooster(*booster);
            booster->Start(*this);
        }
    }

    void Frame(int32_t ms)
    {
        m_Delta = ms;
        m_Actions->Advance(ms);
        score->Update(m_Paused == 0 ? ms : 0);
        if (!score->IsPaused() && !m_TimeFrozen && m_Paused == 0 && !m_Finished)
            m_Changer->Update(score->GetElapsedMs());
        if (m_Hud)
            m_Hud->Update(ms);
        if (m_Effects)
            m_Effects->Update(ms);
        if (m_View)
            m_View->Update(ms);
        for (game::CHogBooster* booster : m_Boosters)
            booster->Tick(ms);
        mechanics.Update(ms);
        m_Root->UpdateTree();
    }
    // A tap on the screen: the HUD first, then the mechanics at the view's scene point.
    bool Tap(const ob::misc::IntVector& screen)
    {
        if (m_Hud && m_Hud->OnTap(screen))
            return true;
        const ob::misc::IntVector scene = m_View ? m_View->ScreenToSceneI(screen) : screen;
        return mechanics.OnTap(scene);
    }
    void Frames(int count, int32_t ms)
    {
        for (int i = 0; i < count; ++i)
            Frame(ms);
    }

    // ---- IHogWindow

    ob::gui::CBaseWidget& GetWidget() override { return *m_Root; }
    game::CHogState& GetRoundState() override { return m_State; }
    game::CHogView* GetView() override { return m_View.get(); }
    std::vector<game::CHogHint*> GetHints() const override { return hints; }
    game::CHogHint* GetFriendHint() const override { return friendHint; }
    bool IsRoundFinished() const override { return m_Finished; }
    bool IsTimeFrozen() const override { return m_TimeFrozen; }
    int32_t GetPausedCount() const override { return m_Paused; }
    void SetHintButtonsDisabled(bool disabled) override { hintButtonsDisabled.push_back(disabled); }
    int32_t GetApplicationTimeMs() const override { return m_ApplicationTimeMs; }
    void ShowModalChild(const ob::gui::WindowPtr& child) override { modalChildren.push_back(child); }
    game::CHogScore* GetScore() override { return score.get(); }
    game::CHogMechanicsController* GetMechanics() override { return &mechanics; }
    game::CHogInterfaceChanger* GetInterfaceChanger() override { return m_Changer.get(); }
    std::shared_ptr<game::CHogHintView> GetActiveHintView() const override { return activeHintView; }
    int32_t GetFrameDeltaMs() const override { return m_Delta; }
    bool ShowHintTutorial(ob::gui::CBaseWidget& button, const std::string& hintName) override
    {
        hintTutorials.push_back(std::string(button.GetName().View()) + " " + hintName);
        return m_Paused == 0 && showsHintTutorial;
    }
    void SetTimeFrozen(bool frozen) override { m_TimeFrozen = frozen; }
    void ApplyTimeFreeze() override
    {
        game::CFundsHolder* holder = game::CFundsHolder::Instance();
        game::CHogBooster* freeze =
            holder != nullptr ? holder->GetHogBoosters().Find(ob::ShortString(game::kFreezeBoosterId))
                              : nullptr;
        if (freeze == nullptr)
            return;
        AddUsedBooster(*freeze);
        m_TimeFrozen = true;
        freeze->Apply(*this);
        freeze->SetCount(freeze->GetCount() - 1);
    }
    void AddToTimeLimit(int32_t ms) override { timeLimitAdded += ms; }
    void DimScene() override { dims.push_back(true); }
    void UndimScene() override { dims.push_back(false); }
    void FailRound() override
    {
        ++failures;
        m_Finished = true;
    }
    std::vector<game::CHogBooster*> GetUsedBoosters() const override { return m_Boosters; }
    void AddUsedBooster(game::CHogBooster& booster) override
    {
        if (std::find(m_Boosters.begin(), m_Boosters.end(), &booster) == m_Boosters.end())
            m_Boosters.push_back(&booster);
    }

    // ---- what tests set and read

    void SetPaused(bool paused) { m_Paused = paused ? 1 : 0; }
    void SetFinished(bool finished) { m_Finished = finished; }
    game::CHogInterfaceChanger& Changer() { return *m_Changer; }
    game::CHogClassicInterfaceChanger& Classic()
    {
        return static_cast<game::CHogClassicInterfaceChanger&>(*m_Changer);
    }
    ob::gui::CBaseWidget* Find(const char* name) const { return game::FindChildWidget(*m_Root, name); }
    game::IHogHud* Hud() const { return m_Hud.get(); }

    std::unique_ptr<CHogRoundTestScore> score;
    CHogRoundTestMechanics mechanics;
    std::vector<game::CHogHint*> hints;
    game::CHogHint* friendHint = nullptr;
    std::shared_ptr<game::CHogHintView> activeHintView;
    bool showsHintTutorial = true;
    std::vector<std::string> hintTutorials;
    std::vector<bool> hintButtonsDisabled;
    std::vector<ob::gui::WindowPtr> modalChildren;
    std::vector<bool> dims;
    int32_t timeLimitAdded = 0;
    int failures = 0;

private:
    ob::misc::CRefPtr<ob::gui::CWidget> m_Root;
    game::CHogState m_State;
    int32_t m_TimeLimitMs = 0;
    std::unique_ptr<game::CHogView> m_View;
    std::unique_ptr<game::CHogInterfaceChanger> m_Changer;
    std::unique_ptr<game::IHogHud> m_Hud;
    std::unique_ptr<game::CHogSceneEffects> m_Effects;
    std::vector<game::CHogBooster*> m_Boosters;
    ob::core::CTimeGroup* m_Actions = nullptr;
    int32_t m_Delta = 0;
    int32_t m_ApplicationTimeMs = 0;
    int32_t m_Paused = 0;
    bool m_TimeFrozen = false;
    bool m_Finished = false;
};

} // namespace testing_support
