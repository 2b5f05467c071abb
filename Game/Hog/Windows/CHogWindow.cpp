/*
 * Runs one hidden-object round in a window of its own. The constructor builds score, view, passing
 * list, HUD and mechanics from the play kind and search mode and leaves the clock paused;
 * CreateTutorialWidget, or the start clip's result, releases it and launches the first queued
 * booster. Update then drives the parts and looks for the end of the round, while taps pass
 * through widgets, HUD and hint before the mechanics judge them. The ways to end a round meet in
 * FinishRound, which tells the observer at once in an event and otherwise through the closed
 * signal. Callbacks that can outlive the window hold a weak copy of m_Alive and check it before
 * touching the window.
 */
#include "Game/Hog/Windows/CHogWindow.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/CHogBooster.h"
#include "Game/Economy/CHogBoostersList.h"
#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogClassicInterfaceChanger.h"
#include "Game/Hog/CHogDifficultySettings.h"
#include "Game/Hog/CHogHintButton.h"
#include "Game/Hog/CHogHintView.h"
#include "Game/Hog/CHogInterfaceChanger.h"
#include "Game/Hog/CHogMechanicsController.h"
#include "Game/Hog/CHogSceneEffects.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Hog/CHogViewSingleScene.h"
#include "Game/Hog/HogBoosters.h"
#include "Game/Hog/HogHudWidgets.h"
#include "Game/Hog/HogHuds.h"
#include "Game/Hog/HogWidgetParts.h"
#include "Game/Hog/Windows/CHogClipWindow.h"
#include "Game/Hog/Windows/CHogPauseWindow.h"
#include "Game/Hog/Windows/HogRound.h"
#include "Game/Hog/Windows/HogWindowParts.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/EventStatistics.h"
#include "Game/Services/HogHintReports.h"
#include "Game/Services/HogWindowTutorial.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Rewards/MusicCrossFade.h"
#include "engine/core/CGameConfig.h"
#include "engine/core/CTimeSystem.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CRenderer.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/KeyCodes.h"
#include "qe/CScene.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{

// Set by the constructor and cleared by the destructor only if it still points at the window being
// destroyed, so a newer round opened before the old one is gone stays current.
CHogWindow* g_Current = nullptr;

constexpr int32_t kDebugCompleteKey = 72;
// The alpha DimScene fades the dark layer to; UndimScene fades the same layer back to 0.
constexpr int32_t kDimAlpha = 245;

// The layout children the window's steps need; a layout without one gets a message box naming it.
constexpr const char* kRequiredChildren[] = {"hidden_objects_count", "progress_clip", "close", "complete",
                                             "buttons_glow1",        "buttons_glow2"};

bool IsTimedKind(int kind)
{
    return IsTimedHogPlayKind(kind);
}

ob::gui::CBaseWidget* Child(const ob::gui::CBaseWidget& root, const char* name)
{
    return FindChildWidget(root, name);
}

// The child's top-left in the window's coordinates (parents between them only translate).
ob::misc::FloatVector OffsetInWindow(const ob::gui::CBaseWidget& window, const ob::gui::CBaseWidget& widget)
{
    ob::misc::FloatVector offset{0.0f, 0.0f};
    // The walk starts at the parent, so the widget's own position is not in the sum: a panel at
    // (10, 5) inside a group at (100, 20) yields (100, 20). Callers add this to values already in
    // the parent's coordinates, such as GetCorners, and adding the panel's position too would
    // count it twice.
    for (const ob::gui::CBaseWidget* parent = widget.GetParent(); parent != nullptr && parent != &window;
         parent = parent->GetParent())
    {
        const ob::misc::FloatVector p = parent->GetPosition();
        offset.x += p.x;
        offset.y += p.y;
    }
    return offset;
}

} // namespace

CHogWindow* CHogWindow::Current()
{
    return g_Current;
}

CHogWindow::CHogWindow(const HogWindowArgs& args)
    : m_HogId(args.hogId), m_State(args.state), m_Settings(args.settings), m_Observer(args.observer),
      m_ObserverAlive(args.observerAlive), m_ObserverTracked(!args.observerAlive.expired()),
      m_FriendHint(args.friendHint), m_PlaceName(args.placeName)
{
    // 1. Fields, description, time limit.
    if (CMasterParser* master = CMasterParser::Current())
        m_Description = master->GetHog(m_HogId);
    // Copied from the state first because the time limit, the changer and the score below are all
    // chosen by these values.
    m_PlayKind = m_State->GetPlayMode();
    m_SearchMode = m_State->m_Mode.Get();
    // Without settings the limit is 0, and the time bonus per second passed to the score is 0 as
    // well.
    m_TimeLimitMs =
        m_Settings != nullptr
            ? static_cast<int32_t>(HogRoundTimeLimitMs(m_PlayKind, *m_Settings, m_State->m_Difficulty.Get()))
            : 0;
    SetSize(kScreenWidth, kScreenHeight);

    // 2. The one current round.
    g_Current = this;

    // 3. Music from the map's track to the round's.
    CrossFadeMusic(GetMapMusicTrack(), GetHogMusicTrack(), GetEffectSettings().transitionTime / 2);

    // 4. to 6. Punishment, changer (it reads the layout "hog_window" into the window), score.
    m_Punishment = std::make_unique<CHogPunishmentController>(*this);
    // The changer comes before the score, which is handed a pointer to it, and before the check
    // for required children, which can find them only once the layout has been read.
    m_Changer = CreateHogInterfaceChanger(m_PlayKind, *this, m_TimeLimitMs);
    m_Score = CreateHogScore(HogSearchModeIndex(m_SearchMode), m_PlayKind, m_Changer.get(), m_Description,
                             m_TimeLimitMs, m_Settings != nullptr ? m_Settings->time_bonus_per_second : 0);
    for (const char* name : kRequiredChildren)
        if (Child(*this, name) == nullptr)
            ob::diag::ShowMessage(
                1, "hog_window",
                (std::string("The layout 'hog_window' has no child '") + name + "'").c_str());

    // 7. The round's parts.
    CreateRoundParts(args);

    // 8. The changer's widgets and the first score state.
    m_Changer->Init();
    m_Changer->ShowScoreState(*m_Score);

    // 9. The base's dark layer covers the window (sized by the base from the screen).

    // 10. The HUD goes to the panel list widget.
    if (auto* panel = dynamic_cast<CHogHudWidget*>(Child(*this, "gui_hog_panel_list_widget")))
        panel->SetHud(m_Hud.get());

    // 11. The debug "complete" button only where debugging is allowed.
    if (IsDebugDisabled())
        if (ob::gui::CBaseWidget* complete = Child(*this, "complete"))
            complete->SetFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);

    // 12. The tutorial hears of the round.
    Service<IHogHintReports>()->OnStartHog(m_State->m_HogId.Get().View(), m_SearchMode);

    // 13. The right-hand widgets follow the screen's right edge.
    m_Glow1 = ob::misc::CRefPtr<ob::gui::CBaseWidget>(Child(*this, "buttons_glow1"));
    m_Glow2 = ob::misc::CRefPtr<ob::gui::CBaseWidget>(Child(*this, "buttons_glow2"));
    // The screen's extra width over the layout's. With a layout 1000 wide on a screen 1200 wide
    // the shift is 200, so a widget at x 900 moves to 1100 and keeps its distance to the right
    // edge. Equal widths move nothing.
    const float shift = kScreenWidth - kLayoutWidth;
    for (const char* name :
         {"buttons_glow1", "buttons_glow2", "avatar_object", "avatar_patch", "face_friend"})
        if (ob::gui::CBaseWidget* widget = Child(*this, name))
        {
            const ob::misc::FloatVector p = widget->GetPosition();
            widget->SetPosition(p.x + shift, p.y);
        }

    if (const ob::core::CSettingsGroup* config = ob::core::CGameConfig::Instance().m_Settings.get())
        if (const ob::core::CSettingsGroup* settings = config->FindGroup(ob::ShortString("settings")))
            m_DebugRender = settings->GetAttributeValue(ob::ShortString("debug_render")) == "true";

    // 14. The clock stands still until play starts.
    m_Score->SetPaused(true);

    // 15. Messages for the player are fetched now.
    Service<IHogHintReports>()->FetchPushNow();
}

// Needs m_Score to exist, as the mechanics take it by reference. The order inside matters too: the
// view supplies the scene for the passing list, and the mechanics need the list, the view, the HUD
// and the effects.
void CHogWindow::CreateRoundParts(const HogWindowArgs& args)
{
    // The combo lesson belongs to the first round of "hidden_square" (not in an event).
    IHogWindowTutorial& tutorial = *Service<IHogWindowTutorial>();
    // A level of -1 means that none is set, and the difficulty stands in for it. Level -1 with
    // difficulty 0 gives 0 and can still start the combo lesson; level 2 cannot, whatever the
    // difficulty.
    const int32_t level = m_State->m_Level.Get() == -1 ? m_State->m_Difficulty.Get() : m_State->m_Level.Get();
    if (!tutorial.IsComboPassed() && m_HogId.View() == "hidden_square" && m_State->m_ScoreRecord.Get() <= 0 &&
        level <= 0 && m_PlayKind != kHogPlayEvent)
        tutorial.SetComboTutorial(true);

    // The view on the description's quest scene, its effects, the passing list.
    m_View = std::make_unique<CHogViewSingleScene>(m_Description.GetQuestSceneId());
    // A weak copy does not keep the token alive, so a failed lock tells the callback that the
    // window is gone and that its captured this must not be used.
    std::weak_ptr<int> alive = m_Alive;
    m_View->GetCamera().m_OnSettled = [this, alive]
    {
        if (alive.lock() != nullptr && m_ActiveHint)
            m_ActiveHint->OnCameraChanged();
    };
    m_Effects = std::make_unique<CHogSceneEffects>(m_View.get());
    // Has to run before the HUD and the mechanics are picked below, because it can change
    // m_SearchMode, from which their index is computed.
    const HogPassingList list = BuildPassingList(args.restCounters);
    m_View->ShowOnly(list.names);
    // Every object the round shows, the decoys with the targets: the glass hides the decoys under
    // its lens and the torch burns them.
    qe::CScene* scene = m_View->GetScene();
    // One entry is added per name, in list order, and it is null when the view has no scene.
    // Readers of m_RoundObjects must allow for null entries.
    for (const ob::ShortString& name : list.names)
        m_RoundObjects.push_back(scene != nullptr ? scene->FindObject(name) : nullptr);

    // HUD and mechanics by search mode.
    const int32_t index = HogSearchModeIndex(m_SearchMode);
    m_Hud = CreateHogHud(index, m_View.get());
    m_Mechanics =
        CreateHogMechanics(m_SearchMode, list, *m_Score, m_View.get(), m_Hud.get(), m_Effects.get());
    RefreshObjectsCount();

    // The friend's hint first, then the available hints of the search mode.
    if (m_FriendHint != nullptr)
        m_RoundHints.push_back(m_FriendHint);
    CollectRoundHints();

    // The boosters the player took into this round, in launch order.
    if (CFundsHolder* holder = CFundsHolder::Instance())
    {
        m_RoundBoosters = holder->GetHogBoosters().TakeForRound(m_PlayKind);
        // A stable sort keeps boosters of equal launch order in the order they were taken: orders
        // 2, 1, 2 become 1, 2, 2 with the earlier 2 still ahead.
        std::stable_sort(m_RoundBoosters.begin(), m_RoundBoosters.end(),
                         [](const auto* a, const auto* b)
                         { return a->GetLaunchOrder() < b->GetLaunchOrder(); });
        // The queue shrinks as boosters finish, while m_RoundBoosters keeps the whole set, so the
        // destructor can still reach those that have already left the queue.
        m_BoosterQueue.assign(m_RoundBoosters.begin(), m_RoundBoosters.end());
    }

    m_HudPanelNames.reserve(6);
    // These names serve twice: CollectClearRects reports the panels' areas to the view, and
    // InsideHudPanel keeps taps on them from reaching the scene. A name added here takes part in
    // both.
    m_HudPanelNames = {ob::ShortString("booster_panel"), ob::ShortString("search_panel"),
                       ob::ShortString("buttons_panel"), ob::ShortString("score_progress"),
                       ob::ShortString("timer"),         ob::ShortString("close")};
    CollectClearRects();

    // Leaving the round waits for the player to know the game.
    if (ob::gui::CBaseWidget* close = Child(*this, "close"))
    {
        // The tutorial's state is read once, here; Close asks for it again on each call.
        if (IsIntroQuestComplete())
            close->ClearFlags(ob::gui::kWidgetDisabled);
        else
            close->SetFlags(ob::gui::kWidgetDisabled);
    }
}

// Returns an empty list when the scene or the settings are missing; the round is then built with
// no objects instead of stopping. The view must already exist.
HogPassingList CHogWindow::BuildPassingList(CRelaxingHiddenObjects* rest)
{
    // A state without a mode is given mode 0, in the state as well as in m_SearchMode, so that
    // later readers of either one agree.
    if (m_State->m_Mode.Get() == CHogDifficultySettings::kNoModeKey)
    {
        m_State->m_Mode.Set(0);
        m_SearchMode = 0;
    }
    HogPassingList list;
    qe::CScene* scene = m_View->GetScene();
    if (scene == nullptr || m_Settings == nullptr)
        return list;
    auto generator = CreatePassingListGenerator(HogSearchModeIndex(m_SearchMode), rest);
    generator->Init(*m_Settings, *scene, IsTimedKind(m_PlayKind));
    generator->Generate(list, m_SearchMode, m_State->m_Difficulty.Get());
    return list;
}

// Measures each panel's bounding box in window coordinates. Hidden panels are included, unlike in
// InsideHudPanel, and names the layout lacks are skipped. It must run again whenever the panels
// move, as FitToScreen does after resizing.
void CHogWindow::CollectClearRects()
{
    std::vector<HogOccluder> rects;
    for (const ob::ShortString& name : m_HudPanelNames)
    {
        const ob::gui::CBaseWidget* panel = Child(*this, name.c_str());
        if (panel == nullptr)
            continue;
        const ob::misc::FloatVector offset = OffsetInWindow(*this, *panel);
        // Starting from the infinities lets the first corner set all four bounds, and taking every
        // corner also covers a rotated panel. Corners from (10, 5) to (60, 25) with an offset of
        // (100, 0) give left 110, top 5, width 50 and height 20.
        float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
        for (const ob::misc::FloatVector& c : panel->GetCorners())
        {
            left = std::min(left, c.x + offset.x);
            right = std::max(right, c.x + offset.x);
            top = std::min(top, c.y + offset.y);
            bottom = std::max(bottom, c.y + offset.y);
        }
        rects.push_back({left, top, right - left, bottom - top});
    }
    m_View->SetOccluders(rects);
}

void CHogWindow::RefreshObjectsCount()
{
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(Child(*this, "hidden_objects_count")))
        label->SetText(ToWStringInt(m_Mechanics != nullptr ? m_Mechanics->GetRemainingCount() : 0));
}

CHogWindow::~CHogWindow()
{
    // From here on SetPaused and the close button no longer call HoldRound, so a booster or hint
    // that lets go of the round during teardown cannot act on parts that are being destroyed.
    m_Destroying = true;
    // Disconnecting comes before Forget, so a finish signal sent while a booster lets go cannot
    // start the next one in the queue. A booster may stand in both lists and then gets Forget
    // twice.
    for (CHogBooster* booster : m_BoosterQueue)
    {
        booster->GetSignal().Disconnect(this);
        booster->Forget(*this);
    }
    for (CHogBooster* booster : m_RoundBoosters)
        booster->Forget(*this);
    ClearActiveHint();
    // The mechanics go first because they were given the score, the view, the HUD and the effects
    // without owning them; the HUD goes before the view for the same reason.
    m_Mechanics.reset();
    m_Hud.reset();
    m_Changer.reset();
    m_Punishment.reset();
    m_Score.reset();
    m_View.reset();
    m_Effects.reset();
    if (g_Current == this)
        g_Current = nullptr;
    // The closed signal fires from the base's destructor; its handlers read only what they copied.
}

// ---- state the parts read

CHogScore* CHogWindow::GetScore()
{
    return m_Score.get();
}

int32_t CHogWindow::GetPausedCount() const
{
    // Answers 1 or 0 and is not a nesting depth: two holds in a row still read as 1, and no score
    // reads as 0.
    return m_Score != nullptr && m_Score->IsPaused() ? 1 : 0;
}

int32_t CHogWindow::GetApplicationTimeMs() const
{
    return ob::core::CTimeSystem::Instance().CurrentTime();
}

int32_t CHogWindow::GetFrameDeltaMs() const
{
    return GetFrameStepMs();
}

void CHogWindow::ShowModalChild(const ob::gui::WindowPtr& child)
{
    if (child)
        ShowModal(child);
}

void CHogWindow::AddToTimeLimit(int32_t ms)
{
    // Only a CHogStandardScore can be extended; with another kind of score the call does nothing.
    // m_TimeLimitMs keeps the limit computed at the start.
    if (auto* standard = dynamic_cast<CHogStandardScore*>(m_Score.get()))
        standard->AddTimeLimit(ms);
}

void CHogWindow::AddUsedBooster(CHogBooster& booster)
{
    // Compared by address, so a booster used twice is listed once.
    if (std::find(m_RoundBoosters.begin(), m_RoundBoosters.end(), &booster) == m_RoundBoosters.end())
        m_RoundBoosters.push_back(&booster);
}

bool CHogWindow::IsIntroQuestComplete() const
{
    return Service<IMapTutorial>()->IsIntroQuestComplete();
}

// ---- pause, dim

void CHogWindow::SetPaused(bool paused, bool dim)
{
    if (m_Destroying)
        return;
    HoldRound(*this, paused, dim);
}

// Stops the level together with the fade, and UndimScene reverses both. The score's clock is not
// touched here, so a caller that wants time to stand still must pause it separately.
void CHogWindow::DimScene()
{
    if (m_View)
        m_View->PauseLevel();
    FadeDarkLayerTo(GetEffectSettings().alphaTime, kDimAlpha);
}

void CHogWindow::UndimScene()
{
    if (m_View)
        m_View->ResumeLevel();
    FadeDarkLayerTo(GetEffectSettings().alphaTime, 0);
}

// The hold taken here is released in OnPauseWindowClosed when the player continues. The pause
// window opens even if the hold was skipped.
void CHogWindow::PauseFromCloseButton()
{
    if (!m_Destroying)
        HoldRound(*this, true, true);
    OpenPauseWindow();
}

void CHogWindow::OpenPauseWindow()
{
    CHogPauseWindow* pause = OpenCenteredWindow<CHogPauseWindow>(*this, m_Description.GetAvatarId());
    FadeOutGlow();
    std::weak_ptr<int> alive = m_Alive;
    pause->closed.Connect(this,
                          [this, alive](int result)
                          {
                              if (alive.lock() != nullptr)
                                  OnPauseWindowClosed(result);
                          });
}

void CHogWindow::OnPauseWindowClosed(int result)
{
    // Continue releases the hold, and end resumes the level, fades the layer out and finishes the
    // round as aborted with zero scores. Any other result leaves the round held.
    if (result == CHogPauseWindow::kResultContinue)
    {
        if (!m_Destroying)
            HoldRound(*this, false, true);
    }
    else if (result == CHogPauseWindow::kResultEnd)
    {
        if (m_View)
            m_View->ResumeLevel();
        FadeDarkLayerOut(GetEffectSettings().alphaTime);
        FinishRound(false, false, true, 0, 0, 0);
    }
}

// ---- clip windows

void CHogWindow::ShowClipWindow(const ob::ShortString& clipName)
{
    const auto window = ob::misc::MakeRef<CHogClipWindow>(clipName, m_TimeLimitMs);
    CenterChild(*this, *window);
    ShowModal(window);
    window->RestartClip();
    // A plain pointer that owns nothing; OnClipWindowClosed clears it. While it is set, Close
    // ignores requests.
    m_ClipWindow = window.get();
    window->SetCloseWhenDone(m_ClipWindowAutoClose);
    std::weak_ptr<int> alive = m_Alive;
    // Captured only so that its address can be compared. The clip is being destroyed when the
    // signal fires, so the handler must not read through it.
    const CHogClipWindow* clip = window.get();
    window->closed.Connect(this,
                           [this, alive, clip](int result)
                           {
                               if (alive.lock() != nullptr)
                                   OnClipWindowClosed(clip, result);
                           });
}

void CHogWindow::OnClipWindowClosed(const CHogClipWindow* window, int result)
{
    // The signal comes from the window's destruction: whatever the result, it is gone.
    if (m_ClipWindow == window)
        m_ClipWindow = nullptr;
    // With result 0 the round stays exactly as it was, and m_ClipWindowAutoClose keeps its value
    // for the next clip.
    if (result == 0)
        return;
    m_ClipWindowAutoClose = false;
    // The start result sets the clock and the boosters going. Of the other nonzero results, 2 and
    // 3 close the round as not won, and the rest close it as won.
    if (result == CHogClipWindow::kResultStart)
    {
        m_Score->SetPaused(false);
        StartNextBooster(true);
    }
    else if (result == 2 || result == 3)
        CloseAfterClip(false);
    else
        CloseAfterClip(true);
}

// Event and decor quest rounds open behind a start clip and stay paused until it reports
// kResultStart. The other kinds have no such clip, so their clock and boosters start right here.
void CHogWindow::CreateTutorialWidget()
{
    CWindow::CreateTutorialWidget();
    if (m_PlayKind == kHogPlayEvent)
        ShowClipWindow(ob::ShortString("hidden_show_start"));
    else if (m_PlayKind == kHogPlayDecorQuest)
    {
        ShowClipWindow(ob::ShortString("hidden_show_start"));
        // Replaces the auto-close setting ShowClipWindow has just applied, so a decor quest's
        // start clip closes when it is done whatever m_ClipWindowAutoClose says.
        if (m_ClipWindow != nullptr)
            m_ClipWindow->SetCloseWhenDone(true);
    }
    else
    {
        m_Score->SetPaused(false);
        StartNextBooster(true);
    }
    PlaceWitchTutorialAreas();
    PlaceHintLessonAreas();
}

// ---- boosters

void CHogWindow::StartNextBooster(bool first)
{
    if (m_BoosterQueue.empty())
        return;
    // The running booster stays at the front until it finishes; Update ticks that entry and Draw
    // shows its clip, so the front must not be removed early.
    CHogBooster* booster = m_BoosterQueue.front();
    std::weak_ptr<int> alive = m_Alive;
    // Connected before Start, so that a booster which finishes inside Start is still heard and the
    // queue moves on.
    booster->GetSignal().Connect(this,
                                 [this, alive, booster, first]
                                 {
                                     if (alive.lock() != nullptr)
                                         OnBoosterFinished(booster, first);
                                 });
    // Counted only in an event, and only while the schedule has a current one. The flag first is
    // true for the chain begun at the round's start and false for one begun by a purchase.
    if (m_PlayKind == kHogPlayEvent && booster->GetName().View() == kFreezeBoosterId)
        if (const std::shared_ptr<IGameEvent> event = Service<IEventsSchedule>()->GetCurrentEvent())
            Service<IEventStatistics>()->SendFreezeUse(MakeEventPrefixedName(*event), event->GetStageName(),
                                                       first);
    booster->Start(*this);
}

void CHogWindow::OnBoosterFinished(CHogBooster* booster, bool first)
{
    // Only the front booster may advance the queue. With A and B queued, a second finish from A
    // arrives when B is in front and is ignored, so B is not dropped unplayed.
    if (m_BoosterQueue.empty() || m_BoosterQueue.front() != booster)
        return;
    booster->GetSignal().Disconnect(this);
    m_BoosterQueue.pop_front();
    StartNextBooster(first);
}

void CHogWindow::UseBoughtFreezing()
{
    CFundsHolder* holder = CFundsHolder::Instance();
    CHogBooster* freeze =
        holder != nullptr ? holder->GetHogBoosters().Find(ob::ShortString(kFreezeBoosterId)) : nullptr;
    // Set even when the booster is not found below. Update stops passing the elapsed time to the
    // changer while it is set.
    m_FreezingBought = true;
    if (freeze == nullptr)
        return;
    AddUsedBooster(*freeze);
    m_BoosterQueue.push_back(freeze);
    // A size of 1 after the push means nothing was running, so the freeze has to be started here.
    // With one already running the size is 2, and OnBoosterFinished starts the freeze in its turn.
    if (m_BoosterQueue.size() == 1)
        StartNextBooster(false);
    // SetCount never goes below zero: with none owned the count stays at 0.
    freeze->SetCount(freeze->GetCount() - 1);
}

// ---- end of a round

void CHogWindow::OnAllObjectsFound()
{
    // Keeps Update from reporting the same completion again on later frames.
    m_AllFound = true;
    FinishRound(true, false, false, m_Score->GetScore(), m_Score->GetTimeBonus(),
                m_Score->GetMapBoosterBonus());
}

void CHogWindow::OnTimeOut()
{
    FinishRound(false, true, false, m_Score->GetScore(), m_Score->GetTimeBonus(),
                m_Score->GetMapBoosterBonus());
}

void CHogWindow::FinishRound(bool won, bool failed, bool aborted, int32_t score, int32_t timeBonus,
                             int32_t mapBonus)
{
    // The first ending counts: a time-out that follows a completed round, or the reverse, is
    // dropped. The flag also stops the changer's updates and makes Escape and Close do nothing.
    if (m_Finished)
        return;
    m_Finished = true;
    if (m_PlayKind == kHogPlayEvent)
    {
        // The event shows its end clip and drives the close from there.
        m_Score->SetPaused(true);
        // Asked for at the moment of the call, since the observer may have gone during the round.
        // Without one the function returns with the clock paused and the window still open.
        IHogObserver* observer = LiveObserver();
        if (observer == nullptr)
            return;
        if (won)
            observer->OnHogCompleted(score, timeBonus, mapBonus);
        else if (failed)
            observer->OnHogFailed(score, timeBonus, mapBonus);
        else if (aborted)
            observer->OnHogAborted();
        return;
    }
    CrossFadeMusic(GetHogMusicTrack(), GetMapMusicTrack(), GetEffectSettings().transitionTime / 2);
    m_Score->SetPaused(true);
    m_TapsNotJudged = true;
    // The report must be connected before CloseFullscreen, or the closed signal could fire with
    // nobody listening.
    ReportOnClosed(won, failed, score, timeBonus, mapBonus);
    CloseFullscreen();
}

// Ends a round from its clip without passing through FinishRound, so the observer hears only
// OnHogWindowClosed from here and gets no scores.
void CHogWindow::CloseAfterClip(bool won)
{
    CrossFadeMusic(GetHogMusicTrack(), GetMapMusicTrack(), GetEffectSettings().transitionTime / 2);
    m_TapsNotJudged = true;
    IHogObserver* observer = m_Observer;
    closed.Connect(this,
                   [observer, alive = m_ObserverAlive, tracked = m_ObserverTracked, won](int)
                   {
                       if (observer != nullptr && (!tracked || !alive.expired()))
                           observer->OnHogWindowClosed(won);
                   });
    CloseFullscreen();
}

// An observer handed over without a live token is untracked and is returned as it is; the caller
// must keep it valid. A tracked one turns into null once its token expires.
IHogObserver* CHogWindow::LiveObserver() const
{
    return m_ObserverTracked && m_ObserverAlive.expired() ? nullptr : m_Observer;
}

void CHogWindow::ReportOnClosed(bool won, bool failed, int32_t score, int32_t timeBonus, int32_t mapBonus)
{
    // Runs in the base's destructor: only the copies are read.
    IHogObserver* observer = m_Observer;
    // A win calls OnHogCompleted and then OnHogWindowClosed(true), and a failure calls OnHogFailed
    // and then OnHogWindowClosed(false). An aborted round has both flags false, so only
    // OnHogWindowClosed(false) is sent.
    closed.Connect(this,
                   [observer, alive = m_ObserverAlive, tracked = m_ObserverTracked, won, failed, score,
                    timeBonus, mapBonus](int)
                   {
                       if (observer == nullptr || (tracked && alive.expired()))
                           return;
                       if (won)
                           observer->OnHogCompleted(score, timeBonus, mapBonus);
                       else if (failed)
                           observer->OnHogFailed(score, timeBonus, mapBonus);
                       observer->OnHogWindowClosed(won);
                   });
}

// ---- frames

void CHogWindow::Update()
{
    CWindow::Update();
    // A negative frame step counts as 0, so no part is ever moved backwards in time.
    const int32_t dt = std::max(GetFrameStepMs(), 0);
    if (m_Mechanics && m_View && m_Hud)
    {
        m_Mechanics->Update(dt);
        m_View->Update(dt);
        m_Hud->Update(dt);
    }
    if (m_Mechanics && m_View)
    {
        // The score stands while a hint tutorial explains a hint.
        if (!IsHintTutorialRunning())
            m_Score->Update(dt);
        // The changer sees the time only while the clock runs and no freeze holds; otherwise it
        // keeps what it last showed.
        if (!m_Score->IsPaused() && !m_FreezingBought && !m_TimeFrozen && !m_Finished)
            m_Changer->Update(m_Score->GetElapsedMs());
        RefreshObjectsCount();
        // An open modal child puts the ending off, so the round cannot finish underneath a pause
        // or clip window. The test is repeated each frame and succeeds once the child is gone.
        if (!m_AllFound && !m_Finished && m_Mechanics->IsFinished() && GetModalChild() == nullptr)
            OnAllObjectsFound();
    }
    if (m_View)
        UpdateHintView();
    if (!m_Score->IsPaused())
        UpdateIdleGlow(dt);
    // Only the front booster gets time, and none while the round is paused, so a pause does not
    // use up its effect. The scene effects below run on even then.
    if (!m_Score->IsPaused() && !m_BoosterQueue.empty())
        m_BoosterQueue.front()->Tick(dt);
    if (m_Effects)
        m_Effects->Update(dt);
}

// Paints from back to front: scene, hint, effects, the window's widgets, and last the running
// booster's clip. Without mechanics or view nothing is drawn, the widgets included.
void CHogWindow::Draw(ob::graphics::CRenderer& renderer)
{
    if (!m_Mechanics || !m_View || HasFlags(ob::gui::kWidgetHidden))
        return;
    m_View->Draw(renderer);
    if (m_ActiveHint)
        m_ActiveHint->Draw(renderer);
    if (m_Effects)
        m_Effects->Draw(renderer, m_View->GetCamera());
    ob::gui::CWindow::Draw(renderer);
    CHogBooster* booster = m_BoosterQueue.empty() ? nullptr : m_BoosterQueue.front();
    const ob::misc::FloatVector size = booster != nullptr ? booster->GetClipScale() : ob::misc::FloatVector{};
    // A width of zero or less means that the booster has no clip to show now.
    if (booster == nullptr || size.x <= 0.0f)
    {
        if (m_DebugRender)
            DrawDebugObjects(renderer);
        return;
    }
    renderer.PushTransform();
    ob::misc::FloatMatrix move;
    // Moves the origin to half the clip's width and half the window's height: a width of 800 and a
    // height of 600 put it at (400, 300). The push and pop around it keep the shift from reaching
    // later drawing.
    move.SetTranslation(size.x / 2.0f, GetSize().y / 2.0f);
    ob::misc::FloatMatrix transform = renderer.StateStack().GetTransform();
    transform *= move;
    renderer.SetTransform(transform);
    booster->GetStartClip().Draw(renderer);
    renderer.PopTransform();
    if (m_DebugRender)
        DrawDebugObjects(renderer);
}

void CHogWindow::FitToScreen()
{
    const ob::misc::IntVector screen = GetScreenSize();
    const ob::misc::FloatVector size{static_cast<float>(screen.x), static_cast<float>(screen.y)};
    if (size.x > 0.0f && size.y > 0.0f)
    {
        // The window covers the screen it opens on, so that what its layout anchors to an edge of
        // the window stands at that edge of the screen; the panels the view keeps clear moved.
        SetSize(size.x, size.y, true);
        if (m_View)
            CollectClearRects();
    }
    if (m_Hud)
        m_Hud->SetScreenSize(size, 1.0f);
    if (m_View)
        m_View->SetScreenOrigin({0, 0}, 1.0f);
}

void CHogWindow::Show()
{
    CWindow::Show();
    FitToScreen();
}

bool CHogWindow::Hide()
{
    // The lesson flag set in CreateRoundParts lives in the service, not in this window, so it
    // would carry over into the next round if it were not cleared here.
    Service<IHogWindowTutorial>()->SetComboTutorial(false);
    return CWindow::Hide();
}

// ---- input

bool CHogWindow::InsideHudPanel(const ob::misc::IntVector& point)
{
    for (const ob::ShortString& name : m_HudPanelNames)
    {
        const ob::gui::CBaseWidget* panel = Child(*this, name.c_str());
        if (panel == nullptr || panel->HasFlags(ob::gui::kWidgetHidden))
            continue;
        const ob::misc::FloatVector offset = OffsetInWindow(*this, *panel);
        // ParentToLocal expects the panel's parent space, so the offset of the parents is taken
        // off first: a tap at (130, 20) with an offset of (100, 0) is passed on as (30, 20).
        const ob::misc::IntVector local =
            panel->ParentToLocal({point.x - static_cast<int32_t>(std::lround(offset.x)),
                                  point.y - static_cast<int32_t>(std::lround(offset.y))});
        const ob::misc::FloatVector size = panel->GetSize();
        // The far edges are excluded: a panel 50 wide takes x from 0 to 49.
        if (local.x >= 0 && local.y >= 0 && local.x < size.x && local.y < size.y)
            return true;
    }
    return false;
}

// Each layer gets the tap before the one behind it, and the order decides what counts as a miss.
// Only a tap that passes the widgets, the HUD and the view's own click handling is judged, so
// moving a check can punish the player for pressing a button.
bool CHogWindow::OnTap(const ob::misc::IntVector& point, bool broadcast)
{
    if (IsInTransition())
        return true;
    if (CWindow::OnTap(point, broadcast))
        return true;
    if (GetModalChild())
        return true;
    // A broadcast tap is offered to the widgets alone and never judged against the scene.
    if (broadcast)
        return false;
    if (!m_Mechanics || !m_View || !m_Hud)
        return false;
    // Gaps between a panel's buttons swallow the tap as well, so a near miss on a button is no
    // wrong guess.
    if (InsideHudPanel(point))
        return true;
    if (m_Hud->OnTap(m_View->ScreenToSceneI(point)))
        return true;
    if (IsHintTutorialRunning())
        return true;
    if (m_ActiveHint)
    {
        // The view may end itself here; the copy keeps it until its tap returned.
        const std::shared_ptr<CHogHintView> view = m_ActiveHint;
        // The hint's answer is not used: the tap goes on to the scene, so an object can be found
        // while a hint is active.
        view->OnTap(point, 0);
    }
    if (m_View->ClickScene(point))
        return true;
    if (m_TapsNotJudged)
        return true;
    if (m_Mechanics->OnTap(m_View->ScreenToSceneI(point)))
    {
        OnHogObjectFound();
        FadeOutGlow();
        m_Punishment->Clear();
        return true;
    }
    // Misses are not even counted before the intro quest is complete, because the second test is
    // then skipped. A find clears the count above.
    if (IsIntroQuestComplete() && m_Punishment->OnTapGesture())
        StartHogPunishment(*this, m_Description);
    return true;
}

bool CHogWindow::OnDoubleClick(const ob::misc::IntVector& point, uint32_t, bool broadcast)
{
    // The second click of a fast pair is judged like any tap, so two quick finds both count.
    return OnTap(point, broadcast);
}

bool CHogWindow::OnDoubleTap(const ob::misc::IntVector& point, bool broadcast)
{
    if (CWindow::OnDoubleTap(point, broadcast) || GetModalChild())
        return true;
    return m_View != nullptr && m_View->OnDoubleTap(point, false);
}

bool CHogWindow::OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast)
{
    if (CWindow::OnDrag(point, velocity, phase, broadcast) || GetModalChild())
        return true;
    if (m_ActiveHint && !IsHintTutorialRunning())
    {
        // The copy keeps the hint view alive if it ends itself during the drag. Phases 1, 2 and 3
        // are begin, move and end; what the hint declines goes on to pan the camera.
        const std::shared_ptr<CHogHintView> view = m_ActiveHint;
        const bool taken = phase == 1   ? view->OnDragBegin(point)
                           : phase == 2 ? view->OnDragMove(point)
                           : phase == 3 ? view->OnDragEnd(point)
                                        : false;
        if (taken)
            return true;
    }
    if (m_View == nullptr || !m_View->OnPanGesture(point, phase, false))
        return false;
    // Told only after the view accepted the pan, since the hint has to follow the camera's new
    // position.
    if (m_ActiveHint)
        m_ActiveHint->OnCameraChanged();
    return true;
}

bool CHogWindow::OnGesture28(const ob::misc::IntVector& point, float a, float b, int32_t value,
                             bool broadcast)
{
    if (CWindow::OnGesture28(point, a, b, value, broadcast) || GetModalChild())
        return true;
    if (m_View == nullptr || !m_View->OnZoomGesture(point, a, value, false))
        return false;
    if (m_ActiveHint)
        m_ActiveHint->OnCameraChanged();
    return true;
}

bool CHogWindow::OnMouseMove(const ob::misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    if (CWindow::OnMouseMove(point, modifiers, broadcast))
        return true;
    if (m_Hud != nullptr && m_Hud->OnMouseMove(point))
        return true;
    return m_Mechanics != nullptr && m_View != nullptr &&
           m_Mechanics->OnMouseMove(m_View->ScreenToSceneI(point));
}

bool CHogWindow::OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag)
{
    if (const ob::gui::WindowPtr child = GetModalChild())
    {
        // Routed as the engine window routes it, keeping the child's answer: an Escape the child
        // leaves (a child that is disabled or already closed) asks the round to close.
        const bool usable = !child->HasFlags(ob::gui::kWidgetDisabled | ob::gui::kWidgetPendingRemoval);
        const bool handled = usable && child->OnKeyDown(key, modifiers, systemData, flag);
        if (!handled && key == ob::gui::kKeyEscape && !flag)
            Close();
        return true;
    }
    if (key == ob::gui::kKeyEscape && !flag)
    {
        if (!m_Finished)
            PauseFromCloseButton();
        return true;
    }
    if (ob::gui::CWindow::OnKeyDown(key, modifiers, systemData, flag))
        return true;
    if (key == kDebugCompleteKey && !IsDebugDisabled() && m_Mechanics)
    {
        m_Mechanics->FindAll();
        return true;
    }
    return false;
}

void CHogWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    // A null name becomes an empty string because building a string_view from a null pointer is
    // undefined behaviour.
    const std::string_view event(name != nullptr ? name : "");
    if (event == "reward_window_destroyed")
    {
        // The modal child is closed before the round is ended as aborted with zero scores.
        CloseModalChild();
        FinishRound(false, false, true, 0, 0, 0);
        return;
    }
    if (event != "pressed" || sender == nullptr)
        return;
    const std::string_view button = sender->GetName().View();
    if (button == "close")
        PauseFromCloseButton();
    else if (button == "complete" && m_Mechanics)
        m_Mechanics->FindAll();
    else if (button == "hint_tutorial_end_button")
        NextHintTutorialStep();
    else if (button.rfind("hint_button", 0) == 0)
    {
        // The test above checks only the beginning of the name, so "hint_button_2" matches as well
        // as "hint_button". The cast then drops a sender that is not a hint button.
        if (auto* hintButton = dynamic_cast<CHogHintButton*>(sender))
            OnHintButtonPressed(*hintButton);
    }
}

void CHogWindow::Close()
{
    // While a clip window is up the round has not started or has ended: the clip decides what follows.
    if (IsHintTutorialRunning() || !IsIntroQuestComplete() || m_Finished || m_ClipWindow != nullptr)
        return;
    // A request to close only pauses the round and opens the pause window; the window itself goes
    // away when the player chooses to end there.
    PauseFromCloseButton();
}

} // namespace game
