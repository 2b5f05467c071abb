/*
 * Shows a standard event's level as a full-screen window: the scene is drawn below, the counters
 * and buttons above. Open loads the level before it builds the window, and the constructor starts
 * the event and connects its signals, after which UpdateInfo redraws the numbers on each change.
 * OnEvent picks the action from the pressed button's name, while Update advances the scene, the
 * drops and the timer of the rating request. Callbacks that may arrive late hold a weak copy of
 * m_Life and do nothing once it has expired; the destructor undoes the connections.
 */
#include "Game/Events/Windows/CEventWindow.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Events/CEventClient.h"
#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CStandardEvent.h"
#include "Game/Events/Windows/CEventTutorial.h"
#include "Game/Map/CMap.h"
#include "Game/Map/Windows/Buildings/BlockerWindows.h"
#include "Game/Map/Windows/CServicesList.h"
#include "Game/Misc/Misc.h"
#include "Game/Online/CStatistics.h"
#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/EventSideWindows.h"
#include "Game/Services/EventStatistics.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/SessionSettings.h"
#include "Game/State/Classes/CEventState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/HintWindows.h"
#include "Game/Windows/Collections/HintsBadge.h"
#include "Game/Windows/Common/TimedActions.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/SessionEngine.h"
#include "Game/Windows/Session/SystemWindows.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CProgressBarWidget.h"
#include "engine/misc/anim/CTextObject.h"
#include "engine/res/CGuiFactory.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace game
{

namespace
{

// The window last made by Open, not owned. Its destructor clears the pointer, so it does not
// outlive the window.
CEventWindow* g_Current = nullptr;

bool IsPressed(const char* name)
{
    return name != nullptr && std::string_view(name) == "pressed";
}

void SetProgress(const ob::gui::CBaseWidget& window, const char* name, float progress)
{
    if (auto* bar = FindWindowPart<ob::gui::CProgressBarWidget>(window, name))
        bar->SetProgress(progress);
}

// The event window as the map model handles it: it closes with its effect and has no owner the map
// would wait for.
class CEventWindowHandle final : public IWindowHandle
{
public:
    explicit CEventWindowHandle(CWindow& window) : m_Window(&window) {}
    std::shared_ptr<IWindowHandle> GetOwner() override { return nullptr; }
    void PlayCloseEffect() override { m_Window->PlayCloseEffect(); }
    void ConnectClosed(std::function<void(int result)> handler) override
    {
        m_Window->closed.Connect(std::move(handler));
    }
    ob::gui::CWindow* GetWindow() override { return m_Window.get(); }

private:
    GameWindowPtr m_Window;
};

// Removes the clip's widget once it has played, but only while it is still a child of the current
// window. The null check on the parent matters: a detached widget would otherwise match g_Current
// when no window is open.
void OnPlayedClip(void*, qe::actions::CAction& action)
{
    auto& played = static_cast<CPlayClipWidgetAction&>(action);
    if (played.m_Widget && played.m_Widget->GetParent() != nullptr &&
        played.m_Widget->GetParent() == g_Current)
        played.m_Widget->SetFlags(ob::gui::kWidgetPendingRemoval);
}

} // namespace

// ---- window ----

ob::misc::CRefPtr<CEventWindow> CEventWindow::Open(const std::shared_ptr<CGameEvent>& event)
{
    // Only standard events have this window; for a null event or another kind the caller gets null
    // and nothing is loaded.
    auto standard = std::dynamic_pointer_cast<CStandardEvent>(event);
    if (!standard)
        return nullptr;
    // Has to come before the constructor, which takes the scene from the event.
    standard->LoadLevel();
    auto window = ob::misc::MakeRef<CEventWindow>(std::move(standard));
    g_Current = window.get();
    CEventTutorial::Instance().RequestStep(*window, "stage_2a");
    return window;
}

CEventWindow* CEventWindow::Current()
{
    return g_Current;
}

CEventWindow::CEventWindow(std::shared_ptr<CStandardEvent> event) : m_Event(std::move(event))
{
    IEventScene* eventScene = m_Event->GetScene();
    m_Scene = eventScene != nullptr ? eventScene->GetQuestScene() : nullptr;
    // The scene belongs to the event's level and is not closed with the window, so a later window
    // may find it already open.
    if (m_Scene != nullptr && !m_Scene->IsOpen())
        m_Scene->Open();
    m_SceneView.Show(m_Scene);

    // A layout missing from every template group leaves the window empty.
    LoadWindowTemplate(kTemplate, kTemplate);
    // Looked up once and kept; each stays null when the layout lacks it, so every use checks
    // first.
    m_RatingLabel = FindWindowPart<ob::gui::CLabelWidget>(*this, "rating_label");
    m_RatingButton = FindWindowPart<ob::gui::CButtonWidget>(*this, "rating_button");
    m_RatingProgress = FindWindowPart<ob::gui::CProgressBarWidget>(*this, "rating_progress");

    m_Event->Start();
    // The signals are connected only below, so changes made by Start are not heard; this call
    // brings the labels up to date.
    UpdateInfo();

    m_Event->resourcesChanged.Connect(this, [this] { UpdateInfo(); });
    m_Event->GetClient().BusyChanged.Connect(this,
                                             [this](bool busy)
                                             {
                                                 if (busy)
                                                     ShowNetworkPending();
                                                 else
                                                     HideNetworkPending();
                                             });
    if (CFundsHolder* funds = CFundsHolder::Instance())
        funds->GetFundsChanged().Connect(this, [this] { UpdateInfo(); });

    m_DropManager.SetScene(m_Scene);
    m_DropManager.SetWindow(this);
    // The drops get the same offset and scale that ScreenToScene uses, with the offset cut to
    // whole pixels. If the two differed, a drop would not be found where it is seen.
    m_DropManager.SetSceneView({static_cast<int32_t>(m_Offset.x), static_cast<int32_t>(m_Offset.y), m_Scale});

    m_ServicesList = std::make_unique<CServicesList>(*this);
    m_ServicesList->SetEventButton(true, m_Event->GetDescription().m_Id.c_str());

    const std::string category = MakeEventPrefixedName(*m_Event);
    // The flag is true once the first run has been counted, so the step event is sent once for
    // each event state, whatever the number of times the window opens.
    if (CEventState* state = m_Event->GetEventState(); state != nullptr && !state->m_FirstRun.Get())
    {
        state->m_FirstRun.Set(true);
        Service<IEventStatistics>()->SendStepEvent(
            category, MakeStageName(m_Event->FindStage(m_Event->GetScore())), true);
    }

    OpenWindowOnPress("witch_icon", &CEventWindow::OpenNextReward);
    OpenWindowOnPress("image_energy", &CEventWindow::OpenEnergyBank);
    OpenWindowOnPress("gems_image", &CEventWindow::OpenCrystalsBank);

    CStatistics::SendActiveUser(category);
    if (CEventState* state = m_Event->GetEventState())
    {
        const std::string stage = m_Event->GetStageName();
        // Each entity waiting to be announced is reported once; clearing the list afterwards keeps
        // the next opening from reporting it again.
        for (const auto& entry : state->m_EntitiesWillShow.Elements())
            Service<IEventStatistics>()->SendShowEvent(category, stage, entry->c_str());
        state->m_EntitiesWillShow.Clear();
    }

    // Without "debug" the cheat panels' buttons take no room, and the testing buttons none either.
    if (IsDebugDisabled())
        for (const char* name : {"cheat_button", "all_cheats_button", "test_button", "test_bub_off"})
            if (ob::gui::CBaseWidget* button = FindChildWidget(*this, name))
                button->SetFlags(ob::gui::kWidgetPendingRemoval);
}

// The event and the funds holder can outlive the window, so their signals must be disconnected
// here. Requests are cancelled first, and drops still on their way are finished while the scene
// and the window's members exist.
CEventWindow::~CEventWindow()
{
    m_Event->GetClient().CancelAll();
    if (!m_DropManager.DroppedItems().empty() || !m_DropManager.FlyingItems().empty())
    {
        m_DropManager.FinishAll();
        m_DropManager.RemoveFinishedBatches();
    }
    m_Event->resourcesChanged.Disconnect(this);
    m_Event->GetClient().BusyChanged.Disconnect(this);
    if (CFundsHolder* funds = CFundsHolder::Instance())
        funds->GetFundsChanged().Disconnect(this);
    // A newer window may already have taken the place, and its pointer must stay.
    if (g_Current == this)
        g_Current = nullptr;
    if (ob::gui::CWindow* map = Service<ICollectionsScreen>()->GetMapWindow())
        map->ClearFlags(ob::gui::kWidgetHidden);
    // The list was built on this window, so it goes before the window's own parts do.
    m_ServicesList.reset();
    // The scene belongs to the event's level: the view lets go of it without closing it.
    m_SceneView.Show(nullptr);
}

// Binds a button straight to a member function, without passing through OnEvent. A name that is
// missing or is not a button is skipped. The life check covers a callback that is still held
// somewhere after the window has gone.
void CEventWindow::OpenWindowOnPress(const char* name, void (CEventWindow::*open)())
{
    if (auto* button = dynamic_cast<ob::gui::CButtonWidget*>(FindChildWidget(*this, name)))
        button->m_PressCallback = [this, life = std::weak_ptr<char>(m_Life), open]
        {
            if (!life.expired())
                (this->*open)();
        };
}

void CEventWindow::OpenNextReward()
{
    // The flag tells whether a checkpoint is left above the score.
    Service<IEventSideWindows>()->OpenNextReward(*this,
                                                 m_Event->FindNextStage(m_Event->GetScore()) != nullptr);
}

void CEventWindow::OpenEnergyBank()
{
    Service<IEventSideWindows>()->OpenEnergyBank(*this);
}

void CEventWindow::OpenCrystalsBank()
{
    OpenCenteredWindow<CCrystalsBankWindow>(*this);
}

// Finds the first checkpoint above the score; the thresholds must be in ascending order. With
// thresholds 100 and 250 and a score of 160, the label reads "160/250", the bar stands at (160 -
// 100) / (250 - 100) = 0.4 and the checkpoint number is 2. At 250 both are reached: the label is
// "250", the number 3 and the bar empty.
void CEventWindow::UpdateInfo()
{
    const int32_t score = m_Event->GetScore();
    const std::vector<EventCheckpointData>& stages = m_Event->GetDescription().m_Checkpoints;
    const EventCheckpointData* next = nullptr;
    size_t index = 0;
    int32_t previous = 0;
    for (; index < stages.size(); ++index)
    {
        // A score equal to the threshold counts as reached.
        if (stages[index].m_Threshold > score)
        {
            next = &stages[index];
            break;
        }
        previous = stages[index].m_Threshold;
    }
    float progress = 0.0f;
    if (next != nullptr)
    {
        if (m_RatingLabel != nullptr)
            m_RatingLabel->SetText(ToWStringInt(score) + u"/" + ToWStringInt(next->m_Threshold));
        const int32_t span = next->m_Threshold - previous;
        // The span check keeps the division from zero or negative lengths, and the clamp keeps a
        // score below the previous threshold at 0.
        progress =
            span > 0 ? std::clamp(static_cast<float>(score - previous) / static_cast<float>(span), 0.0f, 1.0f)
                     : 0.0f;
        SetPartText(*this, "number_checkpoint", ToWStringInt(static_cast<int32_t>(index) + 1));
    }
    else
    {
        if (m_RatingLabel != nullptr)
            m_RatingLabel->SetText(ToWStringInt(score));
        SetPartText(*this, "number_checkpoint", ToWStringInt(static_cast<int32_t>(stages.size()) + 1));
    }
    // Two bars show the same progress: this one was looked up in the constructor, the other is
    // searched for by name on each update.
    if (m_RatingProgress != nullptr)
        m_RatingProgress->SetProgress(progress);
    SetProgress(*this, "score_progress", progress);

    const ResourceList& resources = m_Event->GetResources();
    // A resource, funds holder or energy house that does not exist is shown as 0.
    const CGameResource* fire = FindResourceByName(resources, "eventfire");
    SetPartText(*this, "label_eventfire", ToWStringInt(fire != nullptr ? fire->GetCount() : 0));
    const CFundsHolder* funds = CFundsHolder::Instance();
    SetPartText(*this, "label_gems", ToWStringInt(funds != nullptr ? funds->GetGems() : 0));
    const CGameResource* energy = FindResourceByName(resources, "energy");
    const std::shared_ptr<EventEnergyHouseData> house = m_Event->GetEnergyHouseData();
    SetPartText(*this, "label_energy",
                ToWStringInt(energy != nullptr ? energy->GetCount() : 0) + u"/" +
                    ToWStringInt(house != nullptr ? house->m_MaxValue : 0));
    UpdateHintsCountBadge(*this);
}

// Asks for the player's place only when the client has nothing pending, queued or waiting to
// retry, so the regular request does not get among the player's own. When it returns early the
// timer stays at 0 and the next frame tries again. A score of 0 or less asks for nothing.
void CEventWindow::RequestPosition()
{
    CEventClient& client = m_Event->GetClient();
    if (client.PendingCount() != 0 || client.QueuedCount() != 0 || client.IsRetryWaiting() ||
        m_Event->GetScore() <= 0)
        return;
    const EventRequestPtr request = client.GetUserScore(m_Event->GetName());
    const std::weak_ptr<char> life = m_Life;
    request->Succeeded.Connect(
        [this, life](int, const netlib::converters::JsonObject& reply)
        {
            if (!life.expired())
                OnPositionReply(reply.GetJsonValue());
        });
    // A failure keeps the place last shown and waits a full interval; without this the timer would
    // stay at 0 and the request would be repeated as soon as the client was idle.
    request->Failed.Connect(
        [this, life](int, const netlib::converters::JsonObject&)
        {
            if (!life.expired())
                m_PositionTimer = kPositionIntervalMs;
        });
    // Comes last, so that a reply delivered during this call finds both handlers connected.
    request->DeliverCannedReply();
}

void CEventWindow::OnPositionReply(const Json::Value& reply)
{
    // A reply without a readable position counts as place 0, which is both shown and stored in the
    // event.
    const int32_t position = ReadReplyInt(reply["data"], "position").value_or(0);
    if (m_RatingButton != nullptr)
        if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(m_RatingButton->GetLabel().get()))
            label->SetText(ToWStringInt(position) + u" $3851");
    m_Event->SetPosition(position);
    m_PositionTimer = kPositionIntervalMs;
}

// The inverse of SceneToScreen, apart from rounding. With offset 100 and scale 2, screen 300
// becomes scene 100. The scale must not be 0.
ob::misc::FloatVector CEventWindow::ScreenToScene(const ob::misc::FloatVector& point) const
{
    return {(point.x - m_Offset.x) / m_Scale, (point.y - m_Offset.y) / m_Scale};
}

// Cuts the result to whole pixels: with offset 100 and scale 2, scene 100.3 gives 300.6 and then
// 300. Converting there and back can therefore lose a fraction.
ob::misc::FloatVector CEventWindow::SceneToScreen(const ob::misc::FloatVector& point) const
{
    return {static_cast<float>(static_cast<int32_t>(point.x * m_Scale + m_Offset.x)),
            static_cast<float>(static_cast<int32_t>(point.y * m_Scale + m_Offset.y))};
}

void CEventWindow::PlayClipAt(const std::string& clip, const ob::misc::FloatVector& scenePoint)
{
    PlayClipAtScreen(clip, SceneToScreen(scenePoint));
}

// Plays a clip once, centred on a screen point, and fills in one of its text objects when a name
// is given. The clip has to be set before the text object can be found in it; a name that is not
// there leaves the clip as it is. OnPlayedClip removes the widget afterwards.
void CEventWindow::PlayClipAtScreen(const std::string& clip, const ob::misc::FloatVector& point,
                                    const std::string& textObject, const ob::WString& text)
{
    auto widget = ob::misc::MakeRef<ob::gui::CClipWidget>(ob::ShortString("event_clip"));
    AddChild(widget);
    widget->SetClip(ob::ShortString(clip.c_str()));
    if (!textObject.empty())
        if (auto* object =
                dynamic_cast<ob::misc::anim::CTextObject*>(widget->GetClip().FindObject(textObject.c_str())))
            object->SetText(text);
    const ob::misc::FloatVector size = widget->GetSize();
    // Half the size is cut to a whole number, so 101 wide moves the clip left by 50 and adds no
    // half pixel.
    widget->SetPosition(point.x - static_cast<float>(static_cast<int32_t>(size.x / 2.0f)),
                        point.y - static_cast<float>(static_cast<int32_t>(size.y / 2.0f)));
    Actions().Enqueue(new CPlayClipWidgetAction(ClipWidgetRef(widget.get())), &OnPlayedClip, nullptr, true);
}

void CEventWindow::FinishDrops()
{
    m_DropManager.FinishAll();
    m_DropManager.RemoveFinishedBatches();
}

// The base class sees every event first; after that only presses count, and a button name not
// listed here does nothing.
void CEventWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || !IsPressed(name))
        return;
    const std::string_view button = sender->GetName().View();
    // The testing buttons are closed without "debug"; a press that still reaches here is ignored.
    const bool debug = !IsDebugDisabled();
    if (button == "cheat_button")
    {
        if (debug)
            OpenCheatPanel(kCheatsTemplate);
    }
    else if (button == "all_cheats_button")
    {
        if (debug)
            if (CWindow* panel = OpenCheatPanel(kMapCheatsTemplate))
                Service<IEventSideWindows>()->ConnectMapCheats(*panel);
    }
    else if (button == "close")
    {
        // Disabled at once, so that a second press cannot start the closing again while it is
        // under way.
        sender->SetFlags(ob::gui::kWidgetDisabled);
        CloseFullscreen();
    }
    else if (button == "rating_button")
        Service<IEventSideWindows>()->OpenLeaderboard(*this);
    else if (button == "collect_resources")
    {
        if (CMap* map = CMap::Current())
        {
            // The handle lives on the stack and is valid only until the call returns.
            CEventWindowHandle handle(*this);
            map->CollectAllProducts(&handle);
        }
    }
    else if (button == "collection_button")
        Service<IEventSideWindows>()->OpenCollections(*this);
    else if (button == "hints_collection_button")
        OpenCenteredWindow<CHintCollectionsWindow>(*this, false, 3, std::string());
    else if (button == "energy_bank_button")
        OpenEnergyBank();
    else if (button == "event_info_button")
        m_Event->OpenDescription(false);
    else if (button == "network_pending_cancel_button")
    {
        // Cancelling the network wait leaves the whole event through the schedule and does not
        // merely hide the waiting display.
        if (CEventsSchedule* schedule = CEventsSchedule::Active())
            schedule->Leave(true);
    }
    else if (button == "settings_button")
        OpenCenteredWindow<CSettingsPCWindow>(*this);
    else if (button == "test_button")
    {
        if (debug)
            m_Event->CheatAddEnergy();
    }
    else if (button == "test_bub_off")
    {
        // The list it asks about is the map's dropped funds still waiting to be collected.
        CMap* map = CMap::Current();
        // Without a map there are no dropped funds to wait for, so the waiting display is shown
        // then as well.
        if (debug && (map == nullptr || map->GetDropManager().DroppedItems().empty()))
            ShowNetworkPending();
    }
    else if (button == "services_list_arrow_up" || button == "services_list_arrow_down" ||
             button == "map_download_button" || button == "sale_info_button")
        m_ServicesList->OnEvent(name, sender);
    else if (button == "megaphone_button_iphone" || button == "megaphone_button_android")
        OpenCenteredWindow<CCommunityWindow>(*this);
    else if (button == "add_gems")
        OpenCrystalsBank();
}

// Builds a panel from a template, lays it out and shows it as a modal child. The template must be
// applied before the layout and the centring, which work on its contents. The returned pointer
// does not own the panel.
CWindow* CEventWindow::OpenCheatPanel(const char* layout)
{
    auto panel = ob::misc::MakeRef<CWindow>();
    // The panels' layouts come with the window's own asset: no asset of their own is loaded.
    if (ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance())
        factory->ApplyTemplate(ob::ShortString(layout), panel.get());
    LayOut(*panel);
    CenterOver(*panel, *this);
    ShowModal(panel);
    // Only this panel's presses are handled here; the caller connects the map cheats through its
    // service. The comparison is by text, so it does not matter where the name is stored.
    if (std::string_view(layout) == kCheatsTemplate)
    {
        const std::weak_ptr<char> life = m_Life;
        panel->event.Connect(
            [this, life](CWindow* from, const char* name, ob::gui::CBaseWidget* sender)
            {
                if (!life.expired())
                    OnCheatWindowEvent(from, name, sender);
            });
    }
    return panel.get();
}

// Handles the event cheat panel. The cheats for hogs, entities and score change the server's side
// first, and only a successful reply leads to a second step that brings the new data into the
// running event. If the request fails, the window keeps what it has.
void CEventWindow::OnCheatWindowEvent(CWindow* panel, const char* name, ob::gui::CBaseWidget* sender)
{
    if (sender == nullptr || !IsPressed(name))
        return;
    const std::string_view button = sender->GetName().View();
    CEventClient& client = m_Event->GetClient();
    const std::string id = m_Event->GetName();
    const std::weak_ptr<char> life = m_Life;
    if (button == "close")
    {
        if (panel != nullptr)
            panel->PlayCloseEffect();
    }
    else if (button == "cheat_finish_event")
    {
        if (CEventsSchedule* schedule = CEventsSchedule::Active())
            schedule->CheatFinish();
        if (panel != nullptr)
            panel->PlayCloseEffect();
    }
    else if (button == "cheat_add_resources")
        m_Event->CheatAddEnergy();
    else if (button == "cheat_set_hogs")
        client.SetHogsCheat(id)->Succeeded.Connect(
            [this, life](int, const netlib::converters::JsonObject&)
            {
                if (!life.expired())
                    ReloadHogs();
            });
    else if (button == "cheat_set_entities")
        client.SetEntitiesCheat(id)->Succeeded.Connect(
            [this, life](int, const netlib::converters::JsonObject&)
            {
                if (!life.expired())
                    ReloadEntities();
            });
    else if (button == "cheat_add_score")
        client.AddScoreCheat(id)->Succeeded.Connect(
            [this, life](int, const netlib::converters::JsonObject&)
            {
                // Starting the event again fetches the changed score, since this reply is not read
                // for it.
                if (!life.expired())
                    m_Event->Start();
            });
}

// Requests the event's start data again and takes only the hogs from it. Listeners are told after
// the update, so they see the new ones.
void CEventWindow::ReloadHogs()
{
    const std::weak_ptr<char> life = m_Life;
    m_Event->GetClient()
        .StartEvent(m_Event->GetName())
        ->Succeeded.Connect(
            [this, life](int, const netlib::converters::JsonObject& reply)
            {
                if (life.expired())
                    return;
                m_Event->UpdateHogs(reply.GetJsonValue()["data"], true);
                m_Event->hogsChanged.Emit(false);
            });
}

void CEventWindow::ReloadEntities()
{
    const std::weak_ptr<char> life = m_Life;
    m_Event->GetClient()
        .StartEvent(m_Event->GetName())
        ->Succeeded.Connect(
            [this, life](int, const netlib::converters::JsonObject& reply)
            {
                if (life.expired())
                    return;
                // Refers into the reply, so it may be used only inside this handler. Hogs are
                // updated and entities read before the refresh, so that each entity refreshes from
                // the new data.
                const Json::Value& data = reply.GetJsonValue()["data"];
                m_Event->UpdateHogs(data, true);
                m_Event->ReadEntities(data);
                for (CStandardEventEntity* entity : m_Event->GetEntities())
                    entity->Refresh();
            });
}

// Offers the tap from the top down: a network wait swallows it, then come the window's children,
// then the services list with the area it covers, and last the scene. Without this order a tap on
// a panel would also click the object behind it. Only the scene needs the point converted to its
// own coordinates.
bool CEventWindow::OnTap(const ob::misc::IntVector& point, bool broadcast)
{
    if (FindNetworkPendingWidget() != nullptr)
        return true;
    if (CWindow::OnTap(point, broadcast))
        return true;
    if (m_ServicesList != nullptr && m_ServicesList->IsPointOver(point))
        return true;
    const ob::misc::FloatVector at =
        ScreenToScene({static_cast<float>(point.x), static_cast<float>(point.y)});
    return m_Scene != nullptr &&
           m_Scene->OnClick({static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)}, ob::ShortString());
}

bool CEventWindow::OnMouseMove(const ob::misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    if (CWindow::OnMouseMove(point, modifiers, broadcast))
        return true;
    // Looks for any dropped fund first, so that an ordinary pointer move ends here without a
    // conversion or a search for hits.
    if (m_Scene == nullptr || m_Scene->FindObject(ob::ShortString("dropped_fund_item")) == nullptr)
        return false;
    // Every dropped fund under the pointer is collected, as a tap on it would.
    const ob::misc::FloatVector at =
        ScreenToScene({static_cast<float>(point.x), static_cast<float>(point.y)});
    m_DropManager.CollectAt({static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)});
    // Collecting does not use up the move; it is still reported as not handled.
    return false;
}

bool CEventWindow::OnMouseWheel(const ob::misc::IntVector& point, int32_t notches, uint32_t modifiers,
                                bool broadcast)
{
    return CWindow::OnMouseWheel(point, notches, modifiers, broadcast);
}

void CEventWindow::Draw(ob::graphics::CRenderer& renderer)
{
    // Hidden under a full-screen child (a round), the window still draws its modal child.
    if (!HasFlags(ob::gui::kWidgetHidden))
        m_SceneView.Draw(renderer);
    // Drawn after the scene, so the widgets lie on top of it.
    CWindow::Draw(renderer);
}

void CEventWindow::Update()
{
    CWindow::Update();
    if (m_ServicesList != nullptr)
        m_ServicesList->UpdateDownloadWidget();
    m_DropManager.RemoveFinishedBatches();
    if (m_Scene != nullptr)
        m_Scene->Update();
    // A negative frame time counts as 0; converted to unsigned below, it would become huge and end
    // the wait at once.
    const int32_t step = std::max(0, GetFrameStepMs());
    // The timer is unsigned, so it is compared before subtracting: with 10 ms left and a 16 ms
    // frame it becomes 0 and does not wrap around.
    m_PositionTimer =
        m_PositionTimer > static_cast<uint32_t>(step) ? m_PositionTimer - static_cast<uint32_t>(step) : 0;
    if (m_PositionTimer == 0)
        RequestPosition();
}

// Asks whether to quit the game, unlike the "close" button, which only closes this window. Any
// answer but yes changes nothing.
void CEventWindow::Close()
{
    CMessageBox* box = ShowMessageBox(*this, ob::WString(), u"$5160", 2, true);
    if (box == nullptr)
        return;
    // The handler captures nothing, so it does not depend on this window still being there when
    // the answer comes.
    box->closed.Connect(
        [](int result)
        {
            if (result != kMessageBoxYes)
                return;
            // Runs before the quit is requested, so the close handling is done while the game is
            // still running.
            Service<ISessionSettings>()->RunCloseHandling();
            RequestQuit();
        });
}

} // namespace game
