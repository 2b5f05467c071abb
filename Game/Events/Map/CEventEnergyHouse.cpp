/*
 * Runs the energy building on the event map: it fills with server time, and a click collects what
 * it holds. Update recomputes the stored energy from the clock, and Refresh turns it into the
 * building's look, its bubble and the progress bar. OnClick starts a drop and a server request at
 * once; OnClickReply and OnDropsLanded each clear their own flag and call ApplyCollect, which
 * holds back while IsCollecting is true. Callbacks carry a weak pointer to m_Life, so one that
 * arrives after the building is destroyed does nothing.
 */
#include "Game/Events/Map/CEventEnergyHouse.h"

#include "Game/Economy/CFund.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Events/Map/EventMapParts.h"
#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CGameEvent.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Services/EventMapWindows.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventTutorial.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Rewards/CDropManager.h"

#include "engine/core/CTimeSystem.h"

#include <algorithm>
#include <climits>

namespace game
{

using event_map::Child;
using event_map::HideAndStop;
using event_map::SetHidden;
using event_map::ShowAndRestart;

CEventEnergyHouse::CEventEnergyHouse(qe::CScene* scene) : qe::CGroupObject(scene) {}

// Takes over no state or connection of the other building's own members: the copy starts from the
// defaults and binds itself to the running event.
CEventEnergyHouse::CEventEnergyHouse(const CEventEnergyHouse& other) : qe::CGroupObject(other)
{
    Bind();
}

void CEventEnergyHouse::Bind()
{
    m_Bound = true;
    m_Idle = Child(*this, "building_idle");
    m_Working = Child(*this, "building_working");
    m_Boosted = Child(*this, "building_boosted");
    const std::shared_ptr<CGameEvent> event = RunningEvent();
    m_Event = event;
    m_Data = event != nullptr ? event->GetEnergyHouseData() : nullptr;
    // From here on m_Data is not null, which Accrue, Refresh and OnClick rely on when they
    // dereference it unchecked.
    if (m_Data == nullptr)
        m_Data = std::make_shared<EventEnergyHouseData>();
    m_Progress.Init(*this, static_cast<float>(m_Data->m_MaxValue));
    // Makes the first SetBuildingState in Refresh count as a change; an equal state would return
    // early and leave the clips as they were.
    m_BuildingState = kBuildingNone;
    // No bubble until stored energy asks for one.
    HideAndStop(Child(*this, "bubble_idle"));
    HideAndStop(Child(*this, "bubble_appear"));
    Refresh();
    if (CFundsHolder* funds = CFundsHolder::Instance())
        if (auto* manager = dynamic_cast<CMapBoosterManager*>(funds->GetMapBoosters().get()))
        {
            // Kept so that the destructor disconnects from the same manager this building
            // connected to.
            m_Boosters = funds->GetMapBoosters();
            std::weak_ptr<char> life = m_Life;
            manager->GetChanged().Connect(this,
                                          [this, life]
                                          {
                                              if (!life.expired())
                                                  UpdateBoostLook();
                                          });
        }
}

CEventEnergyHouse::~CEventEnergyHouse()
{
    if (auto* manager = dynamic_cast<CMapBoosterManager*>(m_Boosters.get()))
        manager->GetChanged().Disconnect(this);
    // The drop subscription exists only while a drop is awaited, and the manager may be gone by
    // then, hence the IsLive test before it is touched.
    if (m_WaitingForDrop)
        if (CDropManager* drops = Service<IEventScreen>()->GetDropManager(); CDropManager::IsLive(drops))
            drops->batchFinished.Disconnect(this);
}

// Gives -1 when there is no schedule or it has no time yet; callers then leave the stored energy
// and the countdown as they are. The sum is made in 64 bits so that the offset cannot overflow it.
int64_t CEventEnergyHouse::ServerNow()
{
    const CEventsSchedule* schedule = CEventsSchedule::Active();
    if (schedule == nullptr || schedule->GetNow() < 0)
        return -1;
    return static_cast<int64_t>(schedule->GetNow()) + kScheduleZoneOffsetSeconds;
}

void CEventEnergyHouse::Accrue(int64_t now)
{
    const EventEnergyHouseData& data = *m_Data;
    // A tick time of 0 (or a broken negative one) fills nothing and never divides by it.
    if (data.m_TickTime <= 0)
        return;
    // The fill is taken to start m_MaxValue ticks before m_EndTime. With a maximum of 10, a tick
    // of 60 s worth 1 and an end at 1000, the start is 400: at 700, 300 s have passed, so 5 ticks
    // and 5 energy. At 1300 it is 15 ticks, capped to 10; before 400 it is 0. As nothing is added
    // up between calls, skipped frames lose no energy.
    const int64_t elapsed =
        std::max<int64_t>(0, static_cast<int64_t>(data.m_MaxValue) * data.m_TickTime + now - data.m_EndTime);
    const int64_t ticks = elapsed / data.m_TickTime;
    const int64_t value = std::min<int64_t>(ticks * data.m_TickValue, data.m_MaxValue);
    if (value != data.m_Stored)
    {
        m_Data->m_Stored = static_cast<int32_t>(value);
        Refresh();
    }
}

void CEventEnergyHouse::Update()
{
    qe::CGroupObject::Update();
    m_Attention.Update();
    if (!m_Bound)
        return;
    const int64_t now = ServerNow();
    if (now >= 0)
        Accrue(now);
    // Counts down the length of the appear clip in frame milliseconds, then changes over to the
    // idle bubble.
    if (m_BubbleState == kBubbleAppearing)
    {
        m_BubbleTime -= static_cast<int32_t>(ob::core::g_FrameTimeMs);
        if (m_BubbleTime <= 0)
            SetBubbleState(kBubbleIdle);
    }
    // The clamp shows 0 once the end has passed and keeps a far-off end within 32 bits.
    if (now >= 0)
        m_Progress.SetSecondsLeft(
            static_cast<int32_t>(std::clamp<int64_t>(m_Data->m_EndTime - now, 0, INT32_MAX)));
}

void CEventEnergyHouse::Refresh()
{
    const EventEnergyHouseData& data = *m_Data;
    // While collecting, the bubble stays away and the bar at its maximum whatever is stored, so a
    // Refresh from Accrue cannot bring the bubble back in the middle of it.
    if (m_BuildingState == kBuildingCollecting)
    {
        SetBubbleState(kBubbleNone);
        m_Progress.SetValue(static_cast<float>(data.m_MaxValue));
        return;
    }
    SetBuildingState(data.m_Stored < data.m_MaxValue ? kBuildingWorking : kBuildingIdle);
    if (data.m_Stored > 0)
    {
        // From kBubbleNone0 the idle bubble shows at once; from kBubbleNone the appear clip plays
        // first. A bubble already showing or appearing is not restarted.
        if (m_BubbleState == kBubbleNone0)
            SetBubbleState(kBubbleIdle);
        else if (m_BubbleState == kBubbleNone)
            SetBubbleState(kBubbleAppearing);
    }
    else if (data.m_Stored == 0)
        SetBubbleState(kBubbleNone);
    // std::clamp needs its lower bound not above its upper one; the inner max ensures that for a
    // negative maximum.
    m_Progress.SetValue(static_cast<float>(std::clamp(data.m_Stored, 0, std::max(data.m_MaxValue, 0))));
}

void CEventEnergyHouse::SetBuildingState(int state)
{
    // Refresh asks for a state on each call; returning here keeps the running clip from starting
    // over.
    if (state == m_BuildingState)
        return;
    HideAndStop(m_Idle);
    HideAndStop(m_Working);
    // Collecting uses the working clip too. UpdateBoostLook follows the assignment of
    // m_BuildingState because it reads the new state, and it hides the boosted clip when the
    // building leaves the working state.
    ShowAndRestart(state == kBuildingIdle ? m_Idle : m_Working);
    m_BuildingState = state;
    UpdateBoostLook();
}

void CEventEnergyHouse::SetBubbleState(int state)
{
    if (state == m_BubbleState)
        return;
    qe::CSceneObject* idle = Child(*this, "bubble_idle");
    qe::CClipObject* appear = event_map::ChildClip(*this, "bubble_appear");
    HideAndStop(idle);
    HideAndStop(appear);
    if (state == kBubbleIdle)
        ShowAndRestart(idle);
    else if (state == kBubbleAppearing)
    {
        m_BubbleTime = event_map::ClipLength(appear);
        ShowAndRestart(appear);
    }
    m_BubbleState = state;
}

// The boosted clip replaces the working one only in the working state. m_BoostedLook remembers
// which is shown, so clips are touched only when that changes.
void CEventEnergyHouse::UpdateBoostLook()
{
    std::shared_ptr<IEconomyMapBoosters> boosters = m_Boosters;
    if (boosters == nullptr)
        if (CFundsHolder* funds = CFundsHolder::Instance())
            boosters = funds->GetMapBoosters();
    const bool active = boosters != nullptr && boosters->FindActiveByType(kMapBoosterEnergy) != nullptr;
    if (m_BuildingState == kBuildingWorking)
    {
        if (active && !m_BoostedLook)
        {
            SetHidden(m_Working, true);
            ShowAndRestart(m_Boosted);
            m_BoostedLook = true;
        }
        else if (!active && m_BoostedLook)
        {
            ShowAndRestart(m_Working);
            SetHidden(m_Boosted, true);
            m_BoostedLook = false;
        }
    }
    else if (m_BoostedLook)
    {
        HideAndStop(m_Boosted);
        m_BoostedLook = false;
    }
}

bool CEventEnergyHouse::OnClick(const ob::misc::IntVector&)
{
    const std::shared_ptr<CGameEvent> event = m_Event.lock();
    IEventScreen& screen = *Service<IEventScreen>();
    if (!m_Bound || IsCollecting() || event == nullptr || !screen.IsEventWindowOpen())
        return true;
    // With 50 energy and a warehouse of 50 the click opens the info window and sends nothing, as
    // it does when less than 1 is stored.
    if (m_Data->m_Stored < 1 || event->GetEnergy() >= m_Data->m_Warehouse)
    {
        Service<IEventMapWindows>()->OpenEnergyHouseInfo();
        return true;
    }
    // Both flags are set before anything is started, since a canned reply is handled before this
    // method returns.
    m_WaitingForDrop = true;
    m_Requesting = true;
    m_LastReplyData = Json::Value();
    std::weak_ptr<char> life = m_Life;
    if (CDropManager* drops = screen.GetDropManager())
    {
        CFund fund;
        // The fund carries 0 energy, so the drop is for show; the event's resources are read from
        // the reply in ApplyCollect.
        fund.m_Resources.push_back(CGameResource(ob::ShortString("energy"), 0));
        const qe::CSceneObject* center = Child(*this, "center");
        drops->m_BatchTags.push_back(Tag());
        drops->DropFund(center != nullptr ? center->GetPosition() : GetPosition(), fund);
        drops->ThrowAll();
        drops->batchFinished.Connect(this,
                                     [this, life, drops](uintptr_t tag)
                                     {
                                         // The signal reports every batch of the manager, so those
                                         // with another tag are ignored. The subscription ends
                                         // with its own batch, and the next click connects again.
                                         if (life.expired() || tag != Tag())
                                             return;
                                         drops->batchFinished.Disconnect(this);
                                         OnDropsLanded();
                                     });
    }
    else
        m_WaitingForDrop = false; // nothing to wait for without a drop manager
    const EventRequestPtr request = event->GetClient().EnergyClick(event->GetName());
    request->SetMaxAttempts(INT32_MAX);
    request->Succeeded.Connect(
        [this, life](int status, const netlib::converters::JsonObject& reply)
        {
            if (!life.expired())
            {
                // Succeeded also brings replies with a status other than 0; these count as
                // failures.
                if (status == 0)
                    OnClickReply(status, reply.GetJsonValue());
                else
                    OnClickFailed();
            }
        });
    request->Failed.Connect(
        [this, life](int, const netlib::converters::JsonObject&)
        {
            if (!life.expired())
                OnClickFailed();
        });
    // The state comes before Refresh, which branches on it, and both come before the canned reply.
    // That reply may finish the collection at once when there is no drop manager, and setting the
    // state afterwards would leave the building collecting.
    SetBuildingState(kBuildingCollecting);
    Refresh();
    request->DeliverCannedReply();
    return true;
}

void CEventEnergyHouse::OnClickReply(int, const Json::Value& reply)
{
    m_Requesting = false;
    m_LastReplyData = reply.isObject() && reply["data"].isObject() ? reply["data"] : Json::Value();
    ApplyCollect();
}

// Leaves m_WaitingForDrop alone: a drop still in flight lands later and, with no reply data,
// ApplyCollect then only refreshes the look.
void CEventEnergyHouse::OnClickFailed()
{
    m_Requesting = false;
    m_LastReplyData = Json::Value();
    SetBuildingState(kBuildingIdle);
    Refresh();
    Service<IEventScreen>()->ShowMessage(u"$108");
}

// The tutorial moves on when the drop lands, whether or not the server has answered.
void CEventEnergyHouse::OnDropsLanded()
{
    m_WaitingForDrop = false;
    ApplyCollect();
    Service<IEventTutorial>()->SetStage("stage_2b");
}

void CEventEnergyHouse::ApplyCollect()
{
    if (IsCollecting())
        return;
    // Collecting must end before Accrue and Refresh run, as Refresh would otherwise return early
    // with a full bar.
    SetBuildingState(kBuildingIdle);
    if (!m_LastReplyData.isNull())
    {
        // The new end time restarts the fill; without a usable one the old end stays.
        if (const Json::Value& end = m_LastReplyData["timeEnd"]; end.isInt64() && !end.isBool())
            m_Data->m_EndTime = end.asInt64();
        if (const std::shared_ptr<CGameEvent> event = m_Event.lock())
            event->ReadResources(m_LastReplyData);
        // Cleared so that the same reply is not applied twice.
        m_LastReplyData = Json::Value();
    }
    const int64_t now = ServerNow();
    if (now >= 0)
        Accrue(now);
    // Needed even after Accrue, which refreshes only when the stored value changed.
    Refresh();
}

void CEventEnergyHouse::DrawImpl(ob::graphics::CRenderer& renderer)
{
    // Drawn from last to first, so the first child ends up on top, and the time text above them
    // all.
    for (auto child = m_Children.rbegin(); child != m_Children.rend(); ++child)
        if (((*child)->m_Flags & qe::kFlagsHidden) == 0)
            (*child)->Draw(renderer);
    if (m_Bound)
        m_Progress.DrawTime(renderer);
}

} // namespace game
