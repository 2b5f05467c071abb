/*
 * Runs the map screen: it owns the map, ties the camera, HUD, drops and house panel to it, and
 * drives the map's services from one Update per frame. Construction publishes the window through
 * Current(), picks the saved state, loads the map from its settings and only then restores the
 * camera and connects most listeners. The destructor disconnects and lets go of the house and the
 * camera before it frees the map. Camera and HUD operations hand their callbacks to the animator,
 * mover or slider, which hold them until the movement ends. m_Alive tells late handlers that the
 * window has gone.
 */
#include "Game/Map/Windows/CMapWindow.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/Building.h"
#include "Game/Map/CCluster.h"
#include "Game/Map/CHouse.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Map/Windows/CHouseWidget.h"
#include "Game/Map/Windows/CMapCamera.h"
#include "Game/Misc/Misc.h"
#include "Game/Quests/CQuest.h"
#include "Game/Quests/CQuestManager.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/MapDecorations.h"
#include "Game/Services/MapFrameServices.h"
#include "Game/Services/MapServicesList.h"
#include "Game/Services/MapWindowTutorial.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/SessionSettings.h"
#include "Game/Services/StartupHost.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Triggers/CTriggerManager.h"
#include "Game/Tutorial/CTutorialWidget.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "Game/Windows/Session/SessionEngine.h"
#include "Game/Windows/Session/SystemWindows.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/core/app/CApplication.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"
#include "qe/SceneObjects.h"

#include <cmath>
#include <vector>

namespace game
{

namespace
{

CMapWindow* g_Current = nullptr;

const ob::core::CSettingsGroup* FindGroup(const ob::core::CSettingsGroup* root, const char* name)
{
    return root != nullptr ? root->FindGroup(ob::ShortString(name)) : nullptr;
}

// A cluster's saved state without creating one: a lookup must not add an entry to the save.
bool IsClusterMarkedOpen(const CMapState* state, const char* name)
{
    if (state == nullptr)
        return false;
    // A cluster with no entry counts as not open, the same as one whose flag is false.
    for (const auto& cluster : state->m_ClusterStates.Elements())
        if (cluster->m_Id.Get() == ob::ShortString(name))
            return cluster->m_Enabled.Get();
    return false;
}

} // namespace

// Null until a map window is constructed and again after the current one is destroyed.
CMapWindow* CMapWindow::Current()
{
    return g_Current;
}

CMapWindow::CMapWindow(MapWindowOptions options)
    : m_Monitor(options.m_Monitor != nullptr ? options.m_Monitor : &CInternetMonitor::Instance()),
      m_Slider(this)
{
    m_Map = std::make_unique<CMap>(std::move(options.m_Map));

    OwnCamera(*m_Map);

    LoadWindowTemplate("map_window", "map_window");
    if (GetLayoutBox())
        LayOut(*this);
    // The map screen always covers the screen, whatever its template's boxes ask for.
    const ob::misc::IntVector screen = GetScreenSize();
    SetSize(static_cast<float>(screen.x), static_cast<float>(screen.y), true);

    // Set before the map binds its buildings, so anything those steps call can already find the
    // window.
    g_Current = this;
    InstallScreenService();

    // A state given in the options wins over the saved game. m_MapState only points at the chosen
    // one, so a state from outside must outlive the window; after this choice it is not null.
    if (options.m_MapState != nullptr)
        m_MapState = options.m_MapState;
    else if (CGameState* state = CGameState::Get())
        m_MapState = &state->m_MapState;
    else
    {
        // No saved game (a tool or a test): the map keeps its state for this run only.
        m_OwnMapState = std::make_unique<CMapState>(nullptr, ob::ShortString());
        m_MapState = m_OwnMapState.get();
    }
    const ob::core::CSettingsGroup* root = m_Map->GetConfigRoot();
    m_Map->LoadBankOptions(FindGroup(root, "BankOptions"));
    m_Map->LoadStoreArtefacts(FindGroup(root, "StoreArtefacts"));
    m_Map->LoadOccupiers(FindGroup(root, "Occupiers"), m_MapState);
    m_Map->BindBuildings(FindGroup(root, "Map"), m_MapState);

    // Needs the template's buttons to exist and the state to be chosen, as it also puts back which
    // buttons were disabled.
    RestoreCamera(m_MapState);
    Service<IMapDecorations>()->InitChest();
    m_QuestsWidget = FindChildWidget(*this, "quests");
    Service<IMapDecorations>()->CreateStore(*this, m_MapState);
    FadeDarkLayerTo(0, 255);

    // Registered under this, the key the destructor uses to disconnect before the captured pointer
    // goes stale.
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Connect(this, [this] { UpdateHud(); });

    if (!m_MapState->m_CheatStopMusic.Get())
        if (ob::sound::CBaseAudioManager* audio = SessionAudio())
            audio->PlaySound(ob::ShortString("track_map"), -2.0f, -2.0f, -2, -2, -2.0f);

    if (IsDebugDisabled())
        if (ob::gui::CBaseWidget* cheats = FindChildWidget(*this, "show_cheats"))
            cheats->SetFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);

    if (ob::gui::CBaseWidget* panel = FindChildWidget(*this, "two_pc"))
    {
        // Truncated to keep the panel on a whole pixel: (1281 - 500) / 2 is 390.5 and gives 390.
        const float x = std::trunc((GetSize().x - panel->GetSize().x) / 2.0f);
        panel->SetPosition(x, panel->GetPosition().y);
    }

    m_Slider.AddItem(ob::ShortString("one"), 0.0f, -1.0f);
    m_Slider.AddItem(ob::ShortString("second_one"), 0.0f, -1.0f);
    m_Slider.AddItem(ob::ShortString("two_pc"), 0.0f, 1.0f);
    m_Slider.AddItem(ob::ShortString("quests"), -1.0f, 0.0f);
    m_Slider.AddItem(ob::ShortString("events"), 1.0f, 0.0f);
    m_Slider.AddItem(ob::ShortString("right_panel"), 1.0f, 0.0f);

    Service<IMapServicesList>()->Fill(*this);

    CDropManager& drops = m_Map->GetDropManager();
    drops.SetScene(m_Map->GetMapScene());
    drops.SetWindow(this);
    SyncDropView();

    ConnectHudImages();

    m_CountdownStart = WallClockMs();

    // The application outlives the window: the listener only asks the sales manager, and not once the
    // window has gone.
    if (auto* host = dynamic_cast<IStartupHost*>(ob::core::g_Application))
        host->ConnectActivation(this,
                                [alive = std::weak_ptr<char>(m_Alive)](bool)
                                {
                                    if (!alive.expired())
                                        Service<IMapSales>()->RequestSales();
                                });

    if (ob::gui::WidgetPtr panel = Service<IMapDecorations>()->CreatePanel())
    {
        AddChild(panel);
        Service<IMapDecorations>()->InitPanel();
        m_Slider.AddItem(ob::ShortString("decor_panel_widget"), 0.0f, 1.0f);
    }

    m_Monitor->changed.Connect(this, [this](bool available) { OnInternetChanged(available); });
}

CMapWindow::~CMapWindow()
{
    // Listeners go first: they call into this window, which is taken apart from here on.
    m_Monitor->changed.Disconnect(this);
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Disconnect(this);
    Service<IMapDecorations>()->Destroy();

    // The house panel outlives the map only as a closed child: it forgets its house first.
    if (m_HouseWidget)
        m_HouseWidget->ForgetHouse();

    // The scene view holds a plain pointer to a scene it does not own, so the camera has to go
    // before the map.
    ReleaseCamera();
    m_Map.reset();

    if (ob::sound::CBaseAudioManager* audio = SessionAudio())
        audio->StopAll(0.0f);
    if (GetModalChild())
        CloseModalChild();

    UninstallScreenService();
    // If a newer map window has already taken the slot, its registration must survive.
    if (g_Current == this)
        g_Current = nullptr;
    Service<IMapServicesList>()->Clear();
}

// The drop manager gets a copy of the camera's offset and zoom, so this must be repeated whenever
// the camera may have moved; Update does it on each step.
void CMapWindow::SyncDropView()
{
    if (m_Map == nullptr || m_SceneView == nullptr)
        return;
    const ob::misc::IntVector offset = m_SceneView->GetPosition();
    m_Map->GetDropManager().SetSceneView({offset.x, offset.y, m_SceneView->GetZoom()});
}

void CMapWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CMapWindowBase::OnEvent(name, sender);
    if (Service<IMapServicesList>()->OnEvent(name, sender))
        return;
    if (sender != nullptr && std::string_view(name) == "pressed")
        OnHudPressed(sender->GetName().View());
}

bool CMapWindow::OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag)
{
    const bool escape = key == kEscape;
    // Until the intro quest is complete, Escape is reported as not handled and opens nothing.
    if (escape && !Service<IMapWindowTutorial>()->IsIntroQuestComplete())
        return false;
    if (escape && !flag && !GetModalChild())
    {
        OpenCenteredWindow<CSettingsPCWindow>(*this);
        return true;
    }
    // The engine's routing answers true whenever a modal child exists; what counts here is whether
    // the child took the key.
    if (const ob::gui::WindowPtr child = GetModalChild())
    {
        if (!child->HasFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled |
                             ob::gui::kWidgetPendingRemoval) &&
            child->OnKeyDown(key, modifiers, systemData, flag))
            return true;
    }
    else if (ob::gui::CWindow::OnKeyDown(key, modifiers, systemData, flag))
        return true;
    // Without a modal child the same key has already opened the settings above, so reaching this
    // point means a modal child was there and did not take Escape.
    if (escape && !flag)
    {
        Close();
        return true;
    }
    return false;
}

bool CMapWindow::OnMouseWheel(const ob::misc::IntVector& point, int32_t delta, uint32_t modifiers,
                              bool handled)
{
    // The visible quest list is offered the wheel first; what it declines goes on to the base
    // class.
    if (!handled && m_QuestsWidget != nullptr && !m_QuestsWidget->HasFlags(ob::gui::kWidgetHidden))
    {
        const ob::misc::FloatVector widgetAt = m_QuestsWidget->GetPosition(true);
        const ob::misc::FloatVector windowAt = GetPosition(true);
        // Turns the window point into one relative to the quest widget: with the widget 900 to the
        // right of the window's origin, x 950 becomes 50.
        const ob::misc::IntVector local{point.x - static_cast<int32_t>(widgetAt.x - windowAt.x),
                                        point.y - static_cast<int32_t>(widgetAt.y - windowAt.y)};
        if (m_QuestsWidget->OnMouseWheel(local, delta, modifiers, false))
            return true;
    }
    return CMapWindowBase::OnMouseWheel(point, delta, modifiers, handled);
}

void CMapWindow::Update()
{
    CMapWindowBase::Update();
    SyncDropView();

    // OnTapAnywhere only sets the flag, so the panel is dropped here and not in the middle of the
    // tap's own event.
    if (m_CloseHouse)
    {
        m_CloseHouse = false;
        HideHouseWidget();
    }
    if (m_HouseWidget)
        m_HouseWidget->Follow();
    // A drag or a zoom outside a step moves the map under the overlay: its pointers follow.
    if (GetTutorialWidget() != nullptr && m_SceneView != nullptr)
    {
        const ob::misc::IntVector offset = m_SceneView->GetPosition();
        // PlaceTutorialHints stores the zoom and offset it used, so this step realigns the
        // pointers only after a real change.
        if (m_SceneView->GetZoom() != m_HintsZoom || offset.x != m_HintsOffset.x || offset.y != m_HintsOffset.y)
            PlaceTutorialHints();
    }

    Service<IMapWindowTutorial>()->UpdateLevel();

    CQuestManager& quests = CQuestManager::Instance();
    {
        // A copy: a refresh may change the list, which the flag then reports.
        const std::vector<std::shared_ptr<CQuest>> active(quests.GetActiveQuests().begin(),
                                                          quests.GetActiveQuests().end());
        bool reachedEnd = true;
        for (const auto& quest : active)
        {
            // The flag is tested before each quest, since an earlier refresh may have changed the
            // list and left the copy outdated. The pass then stops, and the remaining quests wait
            // for a later Update.
            if (quests.IsListChanged())
            {
                quests.SetListChanged(false);
                reachedEnd = false;
                break;
            }
            quest->RefreshCollectConditions();
        }
        // Waiting quests are promoted only after a pass that was not cut short; otherwise the
        // request stays pending. An empty list counts as a full pass.
        if (reachedEnd && quests.IsPromotionPending())
        {
            quests.PromoteWaitingQuests();
            quests.SetPromotionPending(false);
        }
    }

    Service<IMapEventSchedule>()->Update();
    CTriggerManager::Instance().RunDeferredCalls();
    m_Slider.Update();
    Service<IMapServicesList>()->Update();

    if (CFundsHolder* holder = CFundsHolder::Instance())
    {
        const int32_t step = GetFrameStepMs();
        for (const auto& booster : holder->GetHogBoosters().GetBoosters())
            booster->Tick(step);
        if (auto* boosters = dynamic_cast<CMapBoosterManager*>(holder->GetMapBoosters().get()))
            boosters->Tick();
    }
    Service<IMapSales>()->Update();
    Service<IMapVisitTick>()->Tick();
    Service<IMapFriendsTick>()->Tick();
    Service<IMapDecorations>()->UpdateQuest();
    if (auto cross = Service<IMapCrossPromotion>(); cross->IsCheckRequested())
        cross->CheckQuests();
    TickOneSecond();
}

// Steps the event timer about once a second by the wall clock, not by frame steps. The next second
// is counted from the end of this step, so a 5 second stall gives one step, not five.
void CMapWindow::TickOneSecond()
{
    if (WallClockMs() - m_CountdownStart < 1000)
        return;
    StepEventTimer();
    m_CountdownStart = WallClockMs();
}

void CMapWindow::ShowModal(const ob::gui::WindowPtr& window)
{
    if (m_Map)
        if (CDropManager* drops = m_Map->GetActiveDropManager())
            drops->FinishAll();
    CMapWindowBase::ShowModal(window);
}

// Asks before quitting. Nothing closes here: only result 2 of the box runs the close handling and
// requests the quit, and without a box the call has no further effect.
void CMapWindow::Close()
{
    CMessageBox* box = ShowMessageBox(*this, ob::WString(), u"$5160", 2, true);
    if (box == nullptr)
        return;
    box->closed.Connect(this,
                        [](int result)
                        {
                            if (result != 2)
                                return;
                            Service<ISessionSettings>()->RunCloseHandling();
                            RequestQuit();
                        });
}

void CMapWindow::CreateTutorialWidget()
{
    CMapWindowBase::CreateTutorialWidget();
    // The cancel gesture brings the HUD back instead of leaving it slid away under no overlay.
    if (auto* overlay = dynamic_cast<CTutorialWidget*>(GetTutorialWidget()))
        overlay->SetCancelHandler(
            [this, alive = std::weak_ptr<char>(m_Alive)]
            {
                if (!alive.expired())
                    DropTutorialWidget();
            });
    FadeDarkLayerOut(1000);
    const auto tutorial = Service<IMapWindowTutorial>();
    // While cluster_02 is not marked open, the tutorial is put on version 3, unless it already is,
    // and enabled; once the cluster is open both are skipped.
    if (!IsClusterMarkedOpen(m_MapState, "cluster_02"))
    {
        if (tutorial->GetVersion() != 3)
            tutorial->SetVersion(3);
        tutorial->SendEnableTutorial();
    }
    PlaceTutorialHints();
    const auto cross = Service<IMapCrossPromotion>();
    cross->CheckQuests();
    tutorial->IsIntroQuestComplete();
    cross->MarkStartedOnMap();
}

// Asks the next Update to close the house panel. While the tutorial runs, taps leave the panel
// open.
void CMapWindow::OnTapAnywhere()
{
    if (!Service<IMapWindowTutorial>()->IsRunning() && m_HouseWidget)
        m_CloseHouse = true;
}

// ---- House panel and tutorial pointers ----

ob::misc::IntVector CMapWindow::MapObjectToScreen(const qe::CGroupObject& object, float raise) const
{
    const ob::misc::FloatVector center = GetObjectCenter(object);
    const float zoom = m_SceneView != nullptr ? m_SceneView->GetZoom() : 1.0f;
    const ob::misc::IntVector offset =
        m_SceneView != nullptr ? m_SceneView->GetPosition() : ob::misc::IntVector{};
    // The raise is taken off before scaling, so the gap shrinks with the zoom: centre (600, 400),
    // raise 100, zoom 0.5 and offset (-50, -20) give (250, 130).
    return {static_cast<int32_t>(std::trunc(center.x) * zoom + static_cast<float>(offset.x)),
            static_cast<int32_t>(std::trunc(center.y - raise) * zoom + static_cast<float>(offset.y))};
}

void CMapWindow::ShowHouseWidget(CHouse* house)
{
    if (house == nullptr)
        return;
    // The window keeps one panel at a time; even the same house gets a fresh one, after its old
    // panel was reported hidden.
    if (m_HouseWidget)
        HideHouseWidget();
    m_HouseWidget = CHouseWidget::Create(*house);
    MarkChildrenUnsorted(m_HouseWidget.get());
    house->OnPanelShown();
    // The new panel may hold widgets the tutorial points at by name, and these can only be aligned
    // once they exist.
    PlaceTutorialHints();
}

void CMapWindow::HideHouseWidget()
{
    if (!m_HouseWidget)
        return;
    if (CHouse* house = m_HouseWidget->GetHouse())
        house->OnPanelHidden();
    // Only a panel still attached here is marked for removal; otherwise dropping the reference is
    // all that is done.
    if (m_HouseWidget->GetParent() == this)
        m_HouseWidget->SetFlags(ob::gui::kWidgetPendingRemoval);
    m_HouseWidget.reset();
}

// Aligns the tutorial's areas and clips with map objects and window widgets, looked up afresh on
// every call. A map object that is absent or has no "center" child is skipped, and nothing is
// aligned for it.
void CMapWindow::PlaceTutorialHints()
{
    auto* widget = dynamic_cast<CTutorialWidget*>(GetTutorialWidget());
    if (widget == nullptr || m_Map == nullptr || m_SceneView == nullptr)
        return;
    const float zoom = m_SceneView->GetZoom();
    const ob::misc::IntVector offset = m_SceneView->GetPosition();
    m_HintsZoom = zoom;
    m_HintsOffset = offset;
    const auto centerOf = [](const qe::CGroupObject& object) -> const qe::CSceneObject*
    { return object.FindChild(ob::ShortString("center")); };

    for (CCluster* cluster : m_Map->GetClusters())
        if (cluster->GetName() == ob::ShortString("hidden_witch"))
            if (const qe::CSceneObject* center = centerOf(*cluster))
                widget->AlignToMapObject(ob::ShortString("area_witch_house_step_02"),
                                         ob::ShortString("clip_witch_house_step_02"), *center, zoom, offset);
    for (Building* house : m_Map->GetGoalHouses())
        if (house->GetName() == ob::ShortString("goal_chief_house"))
            if (const qe::CSceneObject* center = centerOf(*house))
                widget->AlignToMapObjectMany(ob::ShortString("area_chief_house_step_03"),
                                             {ob::ShortString("clip_chief_house_step_03"),
                                              ob::ShortString("clip_chief_house_no_arrow_step_03")},
                                             *center, zoom, offset);
    for (Building* house : m_Map->GetHouses())
        if (house->GetName() == ob::ShortString("res_sawmill_cluster01"))
            if (const qe::CSceneObject* center = centerOf(*house))
            {
                widget->AlignToMapObjectMany(
                    ob::ShortString("area_sawmill_with_bubble"),
                    {ob::ShortString("clip_sawmill_01"), ob::ShortString("clip_sawmill_first_2")}, *center,
                    zoom, offset);
                widget->AlignToMapObject(ob::ShortString("area_sawmill_3"),
                                         ob::ShortString("clip_sawmill_first_usually"), *center, zoom,
                                         offset);
            }
    // A lesson that leads to a round points at its entry: "area_" and "arrow_" with the entry's name.
    for (Building* entry : m_Map->GetHogEntries())
        if (const qe::CSceneObject* center = centerOf(*entry))
        {
            const std::string name(entry->GetName().c_str());
            widget->AlignToMapObject(ob::ShortString(("area_" + name).c_str()),
                                     ob::ShortString(("arrow_" + name).c_str()), *center, zoom, offset);
        }
    struct WidgetHint
    {
        const char* widget;
        const char* area;
        const char* clip;
    };
    // These targets lie in the window and not in the scene, so no zoom or offset goes with them;
    // one that is not present at the moment is skipped.
    constexpr WidgetHint kWidgetHints[] = {{"boost_widget", "area_sawmill_2", "clip_arrow_tutorial"},
                                           {"collection_button", "area_art", "clip_arrow_direction"},
                                           {"cluster02_mill", "area_quest_grape", "tutorial_first_quest_2"}};
    for (const WidgetHint& hint : kWidgetHints)
        if (const ob::gui::CBaseWidget* target = FindChildWidget(*this, hint.widget))
            widget->AlignToWidget(ob::ShortString(hint.area), ob::ShortString(hint.clip), *target);
}

// Brings the HUD back before the overlay is let go. If the HUD is already in or on its way in, the
// callbacks waiting in the slider run now, as no new slide is started; otherwise a slide-in begins
// and they stay queued.
void CMapWindow::DropTutorialWidget()
{
    const int32_t state = m_Slider.GetState();
    if (state == CWidgetSlider::kShown || state == CWidgetSlider::kSlidingIn)
        RunQueuedCallbacks(m_Slider.Queue());
    else
    {
        m_Slider.SetState(CWidgetSlider::kSlidingIn);
        m_Slider.Reset();
    }
    ForgetTutorialWidget();
}

// ---- Camera and script operations ----

void CMapWindow::RestoreCamera(CMapState* state)
{
    if (state == nullptr || m_SceneView == nullptr)
        return;
    // Zoom before offset, because MoveTo clamps against the scaled size. Both values are clamped,
    // so a state saved on another screen size still ends up within this screen's limits.
    m_SceneView->SetZoom(state->m_MapScale.Get());
    m_SceneView->MoveTo({state->m_MapPosX.Get(), state->m_MapPosY.Get()});
    for (const auto& button : state->m_ButtonStates.Elements())
    {
        auto* widget =
            dynamic_cast<ob::gui::CButtonWidget*>(FindChildWidget(*this, button->m_Id.Get().c_str()));
        if (widget == nullptr)
            continue;
        widget->SetDisabled(button->m_Val.Get());
        // Enabling clears the widget flag too, as SetButtonDisabled does, so both ways leave a
        // button in the same state.
        if (!button->m_Val.Get())
            widget->ClearFlags(ob::gui::kWidgetDisabled);
    }
}

void CMapWindow::SetButtonDisabled(const std::string& name, bool disabled)
{
    if (auto* widget = dynamic_cast<ob::gui::CButtonWidget*>(FindChildWidget(*this, name.c_str())))
    {
        widget->SetDisabled(disabled);
        if (!disabled)
            widget->ClearFlags(ob::gui::kWidgetDisabled);
    }
    // The state is saved even when the window has no such button, and RestoreCamera applies it
    // when a window is next built on this state. The entry is created on first use and reused
    // afterwards.
    if (m_MapState == nullptr)
        return;
    CButtonState* state = m_MapState->FindButtonState(name.c_str());
    if (state == nullptr)
        state = &m_MapState->AddButtonState(name.c_str());
    state->m_Val.Set(disabled);
}

void CMapWindow::ZoomTo(float zoom, const ob::misc::IntVector& anchor, std::function<void()> callback)
{
    if (m_Animator == nullptr || m_SceneView == nullptr)
        return;
    // A zoom asked for while an animation runs is ignored along with its callback.
    if (m_Animator->GetState() != CCameraAnimator::kIdle)
        return;
    const float current = m_SceneView->GetZoom();
    // No animation would follow whose end could run the callback, so it runs at once.
    if (current == zoom)
    {
        if (callback)
            callback();
        return;
    }
    if (callback)
        m_Animator->QueueCallback(std::move(callback));
    const float cover = m_SceneView->GetMinZoom();
    int32_t duration = 100;
    if (cover != 1.0f)
    {
        // A zoom over the whole range from cover to 1 takes 500 ms: with a cover of 0.5, going
        // from 0.5 to 0.75 is half of it and takes 250 ms. Results under 10 ms, and a scene with
        // no range at all, use 100 ms.
        const float share = std::fabs((zoom - current) / (1.0f - cover));
        duration = static_cast<int32_t>(share * 500.0f);
        if (duration < 10)
            duration = 100;
    }
    m_Animator->StartZoom(current, zoom, anchor, duration);
}

void CMapWindow::ScrollTo(const ob::misc::IntVector& point, int32_t durationMs,
                          std::function<void()> callback)
{
    if (m_Animator == nullptr || m_SceneView == nullptr)
        return;
    // Cancels whatever runs, as StartMove ignores calls unless idle. Callbacks of the cancelled
    // animation stay queued and run with this one at the end of the flight.
    m_Animator->SetState(CCameraAnimator::kIdle);
    // Queued before the start, since a very short flight lands inside StartMove and runs the queue
    // there.
    if (callback)
        m_Animator->QueueCallback(std::move(callback));
    m_Animator->StartMove(m_SceneView->GetZoom(), point, durationMs);
}

bool CMapWindow::IsObjectInView(qe::CGroupObject& object)
{
    if (m_SceneView == nullptr)
        return false;
    const qe::CAreaObject* area = object.GetArea(ob::ShortString("area"));
    if (area == nullptr)
        return false;
    const ob::misc::FloatVector at = area->GetPosition();
    const ob::misc::FloatVector size = GetSize();
    const auto width = static_cast<int32_t>(size.x);
    const auto height = static_cast<int32_t>(size.y);
    // The middle half of the window on each axis, taken into scene coordinates: a 1000 x 800
    // window tests 250 to 750 and 200 to 600. Only the position of "area" counts, not its extent.
    const ob::misc::IntVector topLeft = m_SceneView->ScreenToScene({width / 4, height / 4});
    const ob::misc::IntVector bottomRight =
        m_SceneView->ScreenToScene({width - width / 4, height - height / 4});
    return static_cast<float>(topLeft.x) <= at.x && at.x < static_cast<float>(bottomRight.x) &&
           static_cast<float>(topLeft.y) <= at.y && at.y < static_cast<float>(bottomRight.y);
}

namespace
{

// The offset that puts the building's "area" at the screen centre.
ob::misc::FloatVector FocusTarget(const CSceneView& view, Building& building)
{
    const ob::misc::IntVector screen = GetScreenSize();
    const float reciprocal = 1.0f / view.GetZoom();
    const ob::misc::IntVector offset = view.GetPosition();
    const float centerX = std::trunc(static_cast<float>(screen.x / 2 - offset.x) * reciprocal);
    const float centerY = std::trunc(static_cast<float>(screen.y / 2 - offset.y) * reciprocal);
    const qe::CAreaObject* area = building.GetArea(ob::ShortString("area"));
    const ob::misc::FloatVector at = area != nullptr ? area->GetPosition() : ob::misc::FloatVector{};
    const float zoom = view.GetZoom();
    // With a screen 1000 wide, offset -200 and zoom 0.5 the centre is scene x 1400; an area at
    // 1600 gives (1400 - 1600) * 0.5 - 200 = -300, and 1600 * 0.5 - 300 is the centre, 500. The
    // view still clamps the result when it is applied.
    return {std::trunc(std::trunc(centerX - at.x) * zoom + static_cast<float>(offset.x)),
            std::trunc(std::trunc(centerY - at.y) * zoom + static_cast<float>(offset.y))};
}

} // namespace

void CMapWindow::FocusObject(Building& building)
{
    if (m_SceneView == nullptr || m_Mover == nullptr)
        return;
    const ob::misc::FloatVector target = FocusTarget(*m_SceneView, building);
    if (IsObjectInView(building))
    {
        building.ShowArrow();
        return;
    }
    // A drag moves the same offset and would work against the slide.
    if (m_DragHandler != nullptr)
        m_DragHandler->Stop();
    // The building may be destroyed during the second the slide takes, so its token is checked
    // before the reference is used. If another move takes over, this arrow is not shown.
    m_Mover->StartMove(target,
                       [alive = building.GetAliveToken(), &building]
                       {
                           if (!alive.expired())
                               building.ShowArrow();
                       });
}

// Same path as FocusObject, with the caller's callback in place of the arrow. The callback must
// itself guard what it captures, because it can run up to a second later, or be dropped when
// another slide takes over.
void CMapWindow::FocusObjectThen(Building& building, std::function<void()> callback)
{
    if (m_SceneView == nullptr || m_Mover == nullptr)
        return;
    const ob::misc::FloatVector target = FocusTarget(*m_SceneView, building);
    if (IsObjectInView(building))
    {
        if (callback)
            callback();
        return;
    }
    if (m_DragHandler != nullptr)
        m_DragHandler->Stop();
    m_Mover->StartMove(target, std::move(callback));
}

void CMapWindow::ShowMapGui(bool show, std::function<void()> callback)
{
    // Queued before the state is looked at: a new slide leaves it waiting, and when the HUD is
    // already where it should be, or heading there, it runs now together with any earlier
    // callbacks.
    m_Slider.Queue().push_back(std::move(callback));
    const int32_t state = m_Slider.GetState();
    const bool away = state == CWidgetSlider::kHidden || state == CWidgetSlider::kSlidingOut;
    // Equal means a change is needed: show is true while the HUD is away, or false while it is in.
    if (show == away)
    {
        m_Slider.SetState(show ? CWidgetSlider::kSlidingIn : CWidgetSlider::kSlidingOut);
        m_Slider.Reset();
    }
    else
        RunQueuedCallbacks(m_Slider.Queue());
}

void CMapWindow::SetDecorMode(bool on)
{
    if (on == m_DecorMode)
        return;
    // Set before the calls out, so one that re-enters with the same value returns at once.
    m_DecorMode = on;
    const auto decorations = Service<IMapDecorations>();
    decorations->SetDecorMode(on);
    // Pinned before ShowMapGui starts the slide, which goes the opposite way to the mode: decor
    // mode on sends the HUD out, off brings it in.
    m_Slider.SetPinned(on, ob::ShortString("decor_panel_widget"));
    if (!on)
        decorations->SelectDecor("");
    ShowMapGui(!on, {});
}

// ---- Save-game wait window ----

void CMapWindow::OnInternetChanged(bool available)
{
    if (available)
    {
        if (m_SaveWaitWindow != nullptr)
        {
            CWindow* window = m_SaveWaitWindow;
            // Cleared before the window is closed, so its closed handler finds nothing left to
            // reset.
            m_SaveWaitWindow = nullptr;
            if (auto* owner = window->GetOwner(); owner != nullptr && owner->GetModalChild().get() == window)
                owner->CloseModalChild();
            else
                window->SetFlags(ob::gui::kWidgetPendingRemoval);
        }
        return;
    }
    if (m_SaveWaitWindow != nullptr)
        return;
    ob::misc::CRefPtr<CWindow> window(new CWindow());
    window->LoadWindowTemplate("save_game_wait_window", "save_game_wait_window");
    LayOut(*window);
    window->event.Connect(window.get(),
                          [](CWindow*, const char* name, ob::gui::CBaseWidget* sender)
                          {
                              if (sender == nullptr || std::string_view(name) != "pressed" ||
                                  std::string_view(sender->GetName().c_str()) != "ok_button")
                                  return;
                              Service<ISessionSettings>()->RunCloseHandling();
                              RequestQuit();
                          });
    // Used only for comparison, so a plain pointer is enough; a counted reference held by the
    // window's own handler would keep the window alive.
    const CWindow* raw = window.get();
    window->closed.Connect(window.get(),
                           [this, raw, alive = std::weak_ptr<char>(m_Alive)](int)
                           {
                               if (!alive.expired() && m_SaveWaitWindow == raw)
                                   m_SaveWaitWindow = nullptr;
                           });
    // Set before ShowModal, so a further loss reported while the window opens does not build a
    // second one.
    m_SaveWaitWindow = window.get();
    ob::gui::CWindow* top = ob::core::GetTopWindow();
    // The wait window goes to whichever window is topmost, which need not be the map; this is why
    // closing it asks for its owner.
    if (top == nullptr)
        top = this;
    CenterOver(*window, *top);
    top->ShowModal(window);
}

} // namespace game
